#pragma once
#include "engine/math/Vec2.h"

namespace engine {
class GameObject;
namespace ui {
class Button;
}
}  // namespace engine

// A finger on the screen for the bot: taps on buttons where they are drawn, and presses that
// the user interface lets through, always checked against what the event system would hit.
class ScreenTaps {
  public:
    // The screen point (pixels, y up) of a canvas point, and back.
    static engine::Vec2 CanvasToScreen(engine::Vec2 canvas);
    static engine::Vec2 ScreenToCanvas(engine::Vec2 screen);
    // The centre of a button on the screen, when a press there reaches that button (nothing
    // drawn over it, the button shown).
    static bool ButtonPoint(const engine::ui::Button* button, engine::Vec2& screen);
    // A press and release on the button, applied at the next frame; false when the button
    // cannot be reached now.
    static bool Tap(const engine::ui::Button* button, int finger);
    // The topmost user-interface object at a screen point, or null.
    static engine::GameObject* HitAt(engine::Vec2 screen);
    // True when `object` is `ancestor` or lies under it.
    static bool IsUnder(const engine::GameObject* object, const engine::GameObject* ancestor);
};
