#include "weapons/LaserHit.h"

#include "bosses/Boss.h"
#include "bosses/BossHit.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tweens.h"
#include "gameplay/Ball.h"
#include "weapons/Canon.h"

float LaserHit::Blow() const { return Canon ? Canon->FirePower * 2.f : 0.f; }

void LaserHit::Start() {
    if (!SpriteRenderer) return;
    engine::SpriteRenderer* picture = SpriteRenderer;
    engine::Tweens::Fade([picture] { return picture->color; },
                         [picture](engine::Color c) { picture->color = c; }, 0.f, 0.1f)
        .SetLoops(-1, engine::LoopType::Yoyo)
        .SetTarget(gameObject());
}

void LaserHit::Update() { _timeStay += engine::Time::deltaTime; }

void LaserHit::OnTriggerEnter2D(engine::Collider2D* other) {
    if (!other || !gameObject()->activeSelf()) return;
    engine::GameObject* go = other->gameObject();
    if (!go->CompareTag("ball")) return;
    Ball* ball = go->GetComponentInParent<Ball>();
    if (ball && ball->OnFrameGame()) ball->Bleed(Blow());
}

void LaserHit::OnTriggerStay2D(engine::Collider2D* other) {
    if (!other || !gameObject()->activeSelf()) return;
    engine::GameObject* go = other->gameObject();
    if (go->CompareTag("ball")) {
        if (_timeStay < kInterval) return;
        _timeStay = 0.f;
        Ball* ball = go->GetComponentInParent<Ball>();
        if (ball && ball->OnFrameGame()) ball->Bleed(Blow());
    } else if (go->CompareTag("bosshit") && _timeStay >= kInterval) {
        _timeStay = 0.f;
        BossHit* hit = go->GetComponentInParent<BossHit>();
        if (hit && hit->Boss) hit->Boss->Bleed(Blow());
    }
}
