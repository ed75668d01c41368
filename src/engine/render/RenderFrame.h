#pragma once
#include "engine/math/Color.h"
#include "engine/render/DrawList.h"
#include "engine/render/Rect.h"

namespace engine {

// What a backend draws for one frame: bars outside the viewport, the camera's background
// inside it, then each pass's batches in order (the world, then the screen-space overlay).
struct RenderFrame {
    SizeInt windowSize;
    RectInt viewport;  // window pixels, rows top to bottom
    Color barColor = Color::Black();
    Color background = Color::Black();
    const DrawList* passes[2] = {nullptr, nullptr};
    int passCount = 0;

    int batchCount() const {
        int n = 0;
        for (int i = 0; i < passCount; ++i) n += static_cast<int>(passes[i]->batches().size());
        return n;
    }
    int triangleCount() const {
        int n = 0;
        for (int i = 0; i < passCount; ++i)
            n += static_cast<int>(passes[i]->sortedIndices().size() / 3);
        return n;
    }
};

// Something that shows frames: a window, an off-screen surface, or nothing (tests).
class RenderTarget {
  public:
    virtual ~RenderTarget() = default;
    // Drawable size in pixels.
    virtual SizeInt outputSize() const = 0;
    // Draws the frame and shows it.
    virtual void Render(const RenderFrame& frame) = 0;
    // True when the draw lists should keep a record of the texts drawn.
    virtual bool wantsTextRecords() const { return false; }
    // True for a screen someone watches (a window): frames held back while a stage is set up
    // are not shown there (RenderSystem::HoldFrames). Off-screen targets draw every frame.
    virtual bool showsFramesLive() const { return false; }
};

}  // namespace engine
