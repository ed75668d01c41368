#pragma once

namespace engine {

class DrawList;

// Draws into the screen-space overlay pass, after the world. The overlay's space is the
// reference resolution (720 × 1280 by default) with the origin at the bottom-left and y up,
// fitted to the viewport; use DrawList::PushClip for masks. The UI registers its canvases
// through RenderSystem::AddOverlayDrawer.
class OverlayDrawer {
  public:
    virtual ~OverlayDrawer() = default;
    virtual void DrawOverlay(DrawList& overlay) = 0;
};

}  // namespace engine
