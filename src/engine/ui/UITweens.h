#pragma once
#include "engine/math/Color.h"
#include "engine/math/Vec2.h"
#include "engine/tween/Tween.h"

namespace engine::ui {

class CanvasGroup;
class Graphic;
class Image;
class RectTransform;
class Slider;

// Tweens of UI values, on top of the tween facility. Tweens of a widget's own values (colour,
// alpha, fill, slider value) take the widget as target; tweens of a rectangle take its scene
// object, as transform tweens do (so Tweens::Kill(gameObject) stops both kinds of movement).
// Each ends silently when its target is destroyed.
namespace UITweens {

Tween Fade(Graphic& graphic, float alpha, float duration);
Tween ColorTo(Graphic& graphic, Color to, float duration);
Tween Fade(CanvasGroup& group, float alpha, float duration);
Tween FillAmount(Image& image, float to, float duration);
Tween Value(Slider& slider, float to, float duration);

Tween AnchorPos(RectTransform& rect, Vec2 to, float duration);
Tween AnchorPosX(RectTransform& rect, float x, float duration);
Tween AnchorPosY(RectTransform& rect, float y, float duration);
Tween SizeDelta(RectTransform& rect, Vec2 to, float duration);

}  // namespace UITweens
}  // namespace engine::ui
