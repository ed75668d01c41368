#pragma once

namespace engine {

class DrawList;

// Draws into the screen-space overlay pass, after the world. The overlay's space is
// RenderSystem::canvasSize() (the reference width, 720 by default, and the screen's height at
// that scale) with the origin at the screen's bottom-left and y up; use DrawList::PushClip for
// masks. The UI registers its canvases through RenderSystem::AddOverlayDrawer.
class OverlayDrawer {
  public:
    virtual ~OverlayDrawer() = default;
    virtual void DrawOverlay(DrawList& overlay) = 0;
};

}  // namespace engine
