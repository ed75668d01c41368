#include "weapons/LazeLine.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/LineRenderer.h"
#include "engine/tween/Tweens.h"
#include "gameplay/Ball.h"
#include "weapons/Canon.h"

void LazeLine::TweenLaze(int t) {
    engine::Transform* pivot = transform().parent();
    if (!pivot) return;
    const float side = static_cast<float>(t);
    engine::Tweens::NewSequence()
        .AppendInterval(0.5f)
        .Append(engine::Tweens::LocalRotate(*pivot, -30.f * side, 0.5f))
        .Append(engine::Tweens::LocalRotate(*pivot, 30.f * side, 1.f))
        .Append(engine::Tweens::LocalRotate(*pivot, 0.f, 0.5f))
        .SetLoops(-1)
        .SetTarget(pivot->gameObject());
}

void LazeLine::Update() {
    if (!Hand || !LaserHit) return;
    if (_ballMask == 0) _ballMask = engine::LayerMask::GetMask({"Ball"});
    const engine::Vec2 origin = Hand->transform().position();
    const engine::RaycastHit2D hit =
        engine::Physics2D::Raycast(origin, transform().up(), kLength, _ballMask);
    if (hit)
        LaserHit->transform().SetPosition(hit.point);
    else
        LaserHit->transform().SetLocalPosition({0.f, kLength});
    if (LineRenderer) {
        LineRenderer->SetPositionCount(2);
        LineRenderer->SetPosition(0, origin);
        LineRenderer->SetPosition(1, LaserHit->transform().position());
    }
}

void LazeLine::OnTriggerEnter2D(engine::Collider2D* other) {
    if (!other || !Canon || !gameObject()->activeSelf()) return;
    engine::GameObject* go = other->gameObject();
    if (!go->CompareTag("ball")) return;
    Ball* ball = go->GetComponentInParent<Ball>();
    if (ball && ball->OnFrameGame()) ball->Bleed(Canon->FirePower * 0.5f);
}
