#include "weapons/RocketBullet.h"

#include "app/GameController.h"
#include "app/ScreenManager.h"
#include "app/TavikPool.h"
#include "bosses/Boss.h"
#include "bosses/BossHit.h"
#include "effects/EffectController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tweens.h"
#include "engine/util/Random.h"
#include "gameplay/Ball.h"
#include "gameplay/PlayController.h"

using engine::Vec2;

namespace {

void StartRocketEff(Vec2 at) {
    ScreenManager* screens = GameController::ScreenManager.Get();
    PlayController* play = screens ? screens->PlayController.Get() : nullptr;
    if (play && play->EffectController) play->EffectController->StartRocketEff(at);
}

}  // namespace

void RocketBullet::SetInfo(Vec2 position, float yExplo, float damage) {
    _yExplo = yExplo;
    transform().SetPosition(position);
    _damage = damage;
}

void RocketBullet::Despawn() { TavikPool::Despawn(gameObject()); }

void RocketBullet::Update() {
    engine::Transform& t = transform();
    const Vec2 to = t.position() + _velocity * engine::Time::deltaTime;
    // Through the body, which takes its reading of the move at once.
    if (!_body) _body = GetComponent<engine::Rigidbody2D>();
    if (_body)
        _body->MoveObject(to);
    else
        t.SetPosition(to);
    const float height = BoxCollider2D ? BoxCollider2D->size().y : 0.f;
    if (t.position().y > _yExplo + height) {
        Despawn();
        return;
    }
    _time += engine::Time::deltaTime;
    if (_time >= 0.05f) {
        _time = 0.f;
        SpawnDust();
    }
}

void RocketBullet::SpawnDust() {
    const float timeLife = engine::Random::Range(0.4f, 0.5f);
    const engine::Prefab* dust = engine::Random::Range(0, 2) == 1 ? Dust1 : Dust2;
    if (!dust) return;
    engine::GameObject* parent =
        transform().parent() ? transform().parent()->gameObject() : nullptr;
    engine::GameObject* puff = TavikPool::Spawn(dust, parent);
    if (!puff) return;
    engine::Transform& t = puff->transform();
    t.SetPosition(transform().position() + Vec2{engine::Random::Range(-0.1f, 0.1f), -0.15f});
    t.SetLocalScale(engine::Random::Range(0.4f, 0.5f));
    t.SetLocalRotation(0.f);
    auto* picture = puff->GetComponent<engine::SpriteRenderer>();
    if (picture) picture->color = Color1;
    engine::Tweens::Scale(t, 0.f, timeLife).OnComplete([puff] { TavikPool::Despawn(puff); });
    engine::Tweens::LocalRotate(t, 180.f, timeLife);
    if (!picture) return;
    auto get = [picture] { return picture->color; };
    auto set = [picture](engine::Color c) { picture->color = c; };
    engine::Tweens::To(get, set, Color2, timeLife * 0.5f)
        .SetTarget(puff)
        .OnComplete([get, set, puff, timeLife] {
            engine::Tweens::To(get, set, engine::Color::White(), timeLife * 0.5f).SetTarget(puff);
        });
}

void RocketBullet::OnTriggerEnter2D(engine::Collider2D* other) {
    if (!other || !gameObject()->activeSelf()) return;
    engine::GameObject* go = other->gameObject();
    if (go->CompareTag("ball")) {
        Ball* ball = go->GetComponentInParent<Ball>();
        if (!ball || !ball->OnFrameGame()) return;
        StartRocketEff(transform().position());
        Despawn();
        ball->Bleed(_damage);
    } else if (go->CompareTag("bosshit")) {
        BossHit* hit = go->GetComponentInParent<BossHit>();
        Boss* boss = hit ? hit->Boss.Get() : nullptr;
        StartRocketEff(transform().position());
        Despawn();
        if (boss) boss->Bleed(_damage);
    }
}
