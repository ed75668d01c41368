#include "shop/RocketUI.h"

#include "app/TavikPool.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/util/Random.h"

void RocketUI::Update() {
    engine::Transform& t = transform();
    t.SetLocalPosition(t.localPosition() + _velocity * engine::Time::deltaTime);
    if (t.localPosition().y > kTop) {
        TavikPool::Despawn(gameObject());
        return;
    }
    _time += engine::Time::deltaTime;
    if (_time >= 0.05f) {
        _time = 0.f;
        SpawnDust();
    }
}

void RocketUI::SpawnDust() {
    const float life = engine::Random::Range(0.4f, 0.5f);
    const engine::Prefab* dust = engine::Random::Range(0, 2) == 1 ? Dust1 : Dust2;
    engine::Transform* parent = transform().parent();
    if (!dust || !parent) return;
    engine::GameObject* puff = TavikPool::Spawn(dust, parent->gameObject());
    if (!puff) return;
    engine::Transform& t = puff->transform();
    t.SetPosition(transform().position());
    t.SetLocalPosition(t.localPosition() + engine::Vec2{engine::Random::Range(-5.f, 5.f), -20.f});
    t.SetLocalScale(engine::Random::Range(0.8f, 1.f));
    t.SetLocalRotation(0.f);
    auto* image = puff->GetComponent<engine::ui::Image>();
    if (image) image->SetColor(Color1);
    engine::Tweens::Scale(t, 0.f, life).OnComplete([puff] { TavikPool::Despawn(puff); });
    engine::Tweens::LocalRotate(t, 180.f, life);
    if (!image) return;
    auto get = [image] { return image->color(); };
    auto set = [image](engine::Color c) { image->SetColor(c); };
    engine::Tweens::To(get, set, Color2, life * 0.5f)
        .SetTarget(puff)
        .OnComplete([get, set, puff, life] {
            engine::Tweens::To(get, set, engine::Color::White(), life * 0.5f).SetTarget(puff);
        });
}
