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
        return _minimized || _hidden || _appBackground || (_hadFocus && !_focused);
    }
    int syntheticDropped() const { return _syntheticDropped; }

  private:
    Vec2 FromPoints(float x, float y) const;
    Vec2 FromNormalized(float x, float y) const;

    SizeInt _points{1, 1};
    SizeInt _pixels{1, 1};
    RectInt _viewport{0, 0, 1, 1};
    bool _focused = false;
    bool _hadFocus = false;
    bool _minimized = false;
    bool _hidden = false;
    bool _appBackground = false;
    int _syntheticDropped = 0;
};

}  // namespace engine
