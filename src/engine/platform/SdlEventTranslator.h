#pragma once
#include "engine/math/Vec2.h"
#include "engine/platform/Backend.h"
#include "engine/render/Rect.h"

union SDL_Event;

namespace engine {

// Turns SDL events into Input and platform notifications. Mouse events that SDL makes from
// touches and touches it makes from the mouse are dropped, so a finger counts once.
// Positions go from window points to drawable pixels (high-DPI) to screen pixels.
class SdlEventTranslator {
  public:
    // Window size in points, drawable size in pixels, viewport in drawable pixels.
    void SetGeometry(SizeInt windowPoints, SizeInt drawablePixels, RectInt viewport);
    void Handle(const SDL_Event& event, PlatformEvents& out);

    bool inBackground() const {
        return minimized_ || hidden_ || appBackground_ || (hadFocus_ && !focused_);
    }
    int syntheticDropped() const { return syntheticDropped_; }

  private:
    Vec2 FromPoints(float x, float y) const;
    Vec2 FromNormalized(float x, float y) const;

    SizeInt points_{1, 1};
    SizeInt pixels_{1, 1};
    RectInt viewport_{0, 0, 1, 1};
    bool focused_ = false;
    bool hadFocus_ = false;
    bool minimized_ = false;
    bool hidden_ = false;
    bool appBackground_ = false;
    int syntheticDropped_ = 0;
};

}  // namespace engine
