#include "effects/FlashEfffect.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

void FlashEfffect::Start() { Sweep(); }

void FlashEfffect::Sweep() {
    if (!Image || !Flash) return;
    auto* area = engine::ui::RectTransform::Ensure(Image->gameObject());
    const float w = area->sizeDelta().x;
    engine::Transform& shine = Flash->transform();
    shine.SetLocalPosition({w, 0.f});
    engine::Tweens::LocalMoveX(shine, -w, time)
        .SetDelay(timeDelay)
        .SetEase(engine::Ease::Linear)
        .OnComplete([this] { Sweep(); });
}
