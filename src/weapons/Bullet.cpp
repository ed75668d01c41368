#include "weapons/Bullet.h"

#include "app/TavikPool.h"
#include "bosses/Boss.h"
#include "bosses/BossHit.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/tween/Tweens.h"
#include "gameplay/Ball.h"
#include "weapons/Canon.h"

void Bullet::SetInfo(Canon* canon, float yLimit) {
    _velocity = canon->BulletVelocity;
    _yLimit = yLimit;
    _damage = canon->FirePower;
    engine::Transform& t = transform();
    const engine::Vec2 slot = t.position();
    const float muzzleX = canon->BulletEmiter ? canon->BulletEmiter->position().x : slot.x;
    t.SetPosition({muzzleX, slot.y});
    _tween.Kill();
    _tween = engine::Tweens::MoveX(t, slot.x, 0.1f);
}

float Bullet::Width() const {
    const float width = BoxCollider2D ? BoxCollider2D->size().x : 0.f;
    return width * transform().localScale().x * 5.f * 0.25f;
}

void Bullet::Despawn() {
    TavikPool::Despawn(gameObject());
    _tween.Kill();
}

void Bullet::FixedUpdate() {
    engine::Transform& t = transform();
    const engine::Vec2 to = t.position() + t.up() * (_velocity.y * engine::Time::deltaTime);
    // Through the body, which takes its reading of the move at once.
    if (!_body) _body = GetComponent<engine::Rigidbody2D>();
    if (_body)
        _body->MoveObject(to);
    else
        t.SetPosition(to);
    const float height = BoxCollider2D ? BoxCollider2D->size().y : 0.f;
    if (t.position().y > _yLimit + height) Despawn();
}

void Bullet::OnTriggerEnter2D(engine::Collider2D* other) {
    if (!other || !gameObject()->activeSelf()) return;
    engine::GameObject* go = other->gameObject();
    if (go->CompareTag("ball")) {
        Ball* ball = go->GetComponentInParent<Ball>();
        if (!ball || !ball->OnFrameGame()) return;
        Despawn();
        ball->Bleed(_damage);
    } else if (go->CompareTag("bosshit")) {
        BossHit* hit = go->GetComponentInParent<BossHit>();
        Boss* boss = hit ? hit->Boss.Get() : nullptr;
        Despawn();
        if (boss) boss->Bleed(_damage);
    }
}
