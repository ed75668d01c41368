#include "effects/SnowBackground.h"

#include "app/TavikPool.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/util/Random.h"

using engine::Random;

void SnowBackground::Start() {
    if (!ImageSnow || !RectTransform) return;
    TavikPool::Preload(ImageSnow, gameObject(), kFlakes);
    StartCoroutine(StartSnow());
}

void SnowBackground::OnDestroy() { engine::Tweens::Kill(this); }

engine::Routine SnowBackground::StartSnow() {
    co_await engine::EndOfFrame();
    const engine::Rect area = RectTransform->rect();
    for (int i = 0; i < kFlakes; ++i) MakeFlake(Random::Range(area.y, area.y + area.height));
}

void SnowBackground::MakeFlake(float posY) {
    if (!RectTransform) return;
    engine::GameObject* flake = TavikPool::Spawn(ImageSnow, gameObject());
    if (!flake) return;
    ++_inFlight;
    const engine::Rect area = RectTransform->rect();
    engine::Transform& t = flake->transform();
    t.SetLocalPosition({area.x + Random::Range(0.f, area.width), posY});
    t.SetLocalScale(Random::Range(0.2f, 1.f));  // one value for both axes: a round flake
    if (auto* image = flake->GetComponent<engine::ui::Image>())
        image->SetColor(engine::Color::White().WithAlpha(Random::Range(0.5f, 1.f)));
    const float speed = static_cast<float>(Random::Range(100, 150));
    const float duration = (posY - area.y) / speed;
    engine::Tweens::LocalMoveY(t, area.y, duration).SetTarget(this).OnComplete([this, flake] {
        --_inFlight;
        TavikPool::Despawn(flake);
        if (!RectTransform) return;
        const engine::Rect now = RectTransform->rect();
        MakeFlake(now.y + now.height);
    });
}
