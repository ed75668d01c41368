/*
 * Builds tweens from a getter and a setter on a UI object, and tags each with a target. The
 * closures hold plain pointers, so the object must outlive the tween's last step. Graphic, group,
 * image and slider tweens are tagged with the component itself, while RectTransform tweens are
 * tagged with its GameObject; code that looks tweens up by target has to use the matching one.
 */
#include "engine/ui/UITweens.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"

namespace engine::ui::UITweens {

// Takes the whole colour through the accessors, though only an alpha is given as the goal.
Tween Fade(Graphic& graphic, float alpha, float duration) {
    Graphic* g = &graphic;
    return Tweens::Fade([g] { return g->color(); }, [g](Color c) { g->SetColor(c); }, alpha,
                        duration)
        .SetTarget(g);
}

Tween ColorTo(Graphic& graphic, Color to, float duration) {
    Graphic* g = &graphic;
    return Tweens::To([g] { return g->color(); }, [g](Color c) { g->SetColor(c); }, to, duration)
        .SetTarget(g);
}

// Fades the whole subtree, as DrawNode multiplies this alpha into everything below. Hit testing
// reads blocksRaycasts and not alpha, so a group faded to 0 still blocks as before.
Tween Fade(CanvasGroup& group, float alpha, float duration) {
    CanvasGroup* g = &group;
    return Tweens::To([g] { return g->alpha(); }, [g](float a) { g->SetAlpha(a); }, alpha, duration)
        .SetTarget(g);
}

// On an image that serves as a slider's fill, the slider writes the amount again at its next
// visual update.
Tween FillAmount(Image& image, float to, float duration) {
    Image* i = &image;
    return Tweens::To([i] { return i->fillAmount(); }, [i](float f) { i->SetFillAmount(f); }, to,
                      duration)
        .SetTarget(i);
}

// Goes through SetValue, so listeners hear each step that changes the value. With whole numbers,
// steps to 1.2 and then 1.4 both store 1, and the second notifies nobody.
Tween Value(Slider& slider, float to, float duration) {
    Slider* s = &slider;
    return Tweens::To([s] { return s->value(); }, [s](float v) { s->SetValue(v); }, to, duration)
        .SetTarget(s);
}

Tween AnchorPos(RectTransform& rect, Vec2 to, float duration) {
    RectTransform* r = &rect;
    return Tweens::To([r] { return r->anchoredPosition(); },
                      [r](Vec2 p) { r->SetAnchoredPosition(p); }, to, duration)
        .SetTarget(r->gameObject());
}

// Drives x alone, so it can run beside AnchorPosY; AnchorPos writes both axes and would compete
// with either.
Tween AnchorPosX(RectTransform& rect, float x, float duration) {
    RectTransform* r = &rect;
    return Tweens::To([r] { return r->anchoredPosition().x; }, [r](float v) { r->SetAnchoredX(v); },
                      x, duration)
        .SetTarget(r->gameObject());
}

Tween AnchorPosY(RectTransform& rect, float y, float duration) {
    RectTransform* r = &rect;
    return Tweens::To([r] { return r->anchoredPosition().y; }, [r](float v) { r->SetAnchoredY(v); },
                      y, duration)
        .SetTarget(r->gameObject());
}

// On a stretched axis the size delta is the difference from the anchored span: 0 there means as
// large as the parent, not empty.
Tween SizeDelta(RectTransform& rect, Vec2 to, float duration) {
    RectTransform* r = &rect;
    return Tweens::To([r] { return r->sizeDelta(); }, [r](Vec2 s) { r->SetSizeDelta(s); }, to,
                      duration)
        .SetTarget(r->gameObject());
}

}  // namespace engine::ui::UITweens
