#pragma once
#include "engine/math/Vec2.h"
#include "engine/render/Rect.h"

namespace engine {

// Fits the game's screen into a window of any shape. A screen may take any shape within a range
// of aspects (width / height): a window inside the range is the screen, whole; a window outside
// it gets the largest centred screen at the nearest allowed aspect, bars on the remaining sides,
// never stretched.
//
// Coordinates: "window" pixels have rows top to bottom from the window's top-left corner;
// "screen" pixels (what the game calls the screen: Screen::width × Screen::height, input
// positions, Camera::ScreenToWorldPoint) have y up from the viewport's bottom-left corner.
struct Letterbox {
    // The aspects a screen may have; a bound ≤ 0 leaves that side open.
    struct Range {
        float narrowest = 0.f;
        float widest = 0.f;
        bool operator==(const Range&) const = default;
    };

    // The viewport in `window` for a screen within `range`.
    static RectInt Fit(SizeInt window, Range range);
    // The viewport of exactly `aspect`; the whole window when aspect ≤ 0.
    static RectInt Fit(SizeInt window, float aspect) { return Fit(window, Range{aspect, aspect}); }

    static Vec2 WindowToScreen(Vec2 windowPixel, const RectInt& viewport) {
        return {windowPixel.x - static_cast<float>(viewport.x),
                static_cast<float>(viewport.y + viewport.height) - windowPixel.y};
    }
    static Vec2 ScreenToWindow(Vec2 screen, const RectInt& viewport) {
        return {screen.x + static_cast<float>(viewport.x),
                static_cast<float>(viewport.y + viewport.height) - screen.y};
    }
};

}  // namespace engine
