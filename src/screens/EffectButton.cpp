#include "screens/EffectButton.h"

#include "engine/core/GameObject.h"
#include "engine/core/WorldShortcuts.h"
#include "engine/math/Color.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UITweens.h"

using engine::ui::RectTransform;
namespace UITweens = engine::ui::UITweens;

void EffectButton::Awake() { Image = GetComponent<engine::ui::Image>(); }

void EffectButton::StartEff(engine::ui::Image* parent) {
    engine::ui::Image* image = Image.Get();
    if (!image) return;
    if (!parent) parent = image;
    image->SetColor(engine::Color{1.f, 1.f, 1.f, 0.f});

    RectTransform* rect = RectTransform::Ensure(gameObject());
    const RectTransform* around = RectTransform::Of(parent->gameObject());
    const engine::Vec2 from =
        (around ? around->size() : engine::Vec2{}) + engine::Vec2{START_GROW, START_GROW};
    rect->SetSize(from);

    engine::GameObject* self = gameObject();
    // On the real clock: buttons answer while a run is frozen too.
    UITweens::SizeDelta(*rect, rect->sizeDelta() + engine::Vec2{EXTRA_GROW, EXTRA_GROW}, DURATION)
        .SetUpdate(true)
        .OnComplete([self] { engine::Destroy(self); });
    engine::Tweens::NewSequence()
        .Append(UITweens::Fade(*image, 1.f, FADE_IN))
        .Append(UITweens::Fade(*image, 0.f, FADE_OUT))
        .SetTarget(image)
        .SetUpdate(true);
}
