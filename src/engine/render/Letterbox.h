#pragma once
#include "engine/math/Vec2.h"
#include "engine/render/Rect.h"

namespace engine {

// Fits the game's fixed-shape screen into a window of any shape: centred, as large as fits,
// bars on the remaining sides, never stretched.
//
// Coordinates: "window" pixels have rows top to bottom from the window's top-left corner;
// "screen" pixels (what the game calls the screen: Screen::width × Screen::height, input
// positions, Camera::ScreenToWorldPoint) have y up from the viewport's bottom-left corner.
struct Letterbox {
    // The viewport of `aspect` (width / height) in `window`; the whole window when aspect ≤ 0.
    static RectInt Fit(SizeInt window, float aspect);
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
