/*
 * Adds bombs, an eye glow and a starting push to the base boss. The base timers still decide when
 * Fire runs; the override plays the usual attack and starts a routine that drops a pooled bomb
 * shortly after. The glow is placed again every frame, and hits only change its colour.
 */
#include "bosses/Boss1.h"

#include "app/TavikPool.h"
#include "bosses/BombBoss.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/tween/Tweens.h"
#include "engine/util/Random.h"
#include "gameplay/FrameGame.h"
#include "gameplay/PlayController.h"
#include "weapons/Canon.h"

namespace Tweens = engine::Tweens;

void Boss1::Start() {
    // The base Start is not called, so its reset is repeated here.
    _spwanCoin = false;
    _slotEye = Skeleton && Skeleton->valid() ? Skeleton->skeleton().FindSlot("m2_eye") : nullptr;
    FollowEye();
}

void Boss1::Update() {
    // This override replaces the base Update; without the call the boss would neither attack nor
    // throw balls.
    Tick();
    FollowEye();
}

void Boss1::FollowEye() {
    if (!EyeGlow) return;
    if (!_slotEye || !Skeleton) {
        EyeGlow->gameObject()->SetActive(false);
        return;
    }
    const engine::Bone& bone = _slotEye->bone();
    engine::Transform& glow = EyeGlow->transform();
    glow.SetPosition(bone.GetWorldPosition(Skeleton->transform()));
    glow.SetLocalScale({bone.scaleX, bone.scaleY});
}

void Boss1::Fire() {
    Boss::Fire();
    StartCoroutine(DropBomb());
}

engine::Routine Boss1::DropBomb() {
    // Everything the drop needs is looked up after the wait, as the field may be gone by then.
    co_await engine::Wait(engine::Random::Range(0.3f, 0.7f));
    FrameGame* field = Field();
    if (!field || !BoomBossPrefab) co_return;
    engine::GameObject* go = TavikPool::Spawn(BoomBossPrefab, field->gameObject());
    BombBoss* bomb = go ? go->GetComponent<BombBoss>() : nullptr;
    if (!bomb) co_return;
    engine::Transform& t = go->transform();
    t.SetPosition(BombEmitter ? BombEmitter->transform().position() : transform().position());
    t.SetLocalScale(0.f);
    // A bomb from the pool may still carry the speed of its last fall.
    if (engine::Rigidbody2D* body = go->GetComponent<engine::Rigidbody2D>())
        body->SetVelocity({0.f, 0.f});
    ::PlayController* pc = Play();
    // The bomb grows from nothing to the cannon's scale, or to 1 without a cannon.
    const float scale = pc && pc->Canon ? pc->Canon->_canonScale : 1.f;
    Tweens::Scale(t, scale, 0.3f);
    field->BombBosss.emplace_back(bomb);
}

void Boss1::HitEffect() {
    if (!EyeGlow) return;
    // A hit while the glow is still brightening restarts the rise from its present colour; a full
    // flash takes 0.1 s up and 0.1 s down.
    _tween.Kill();
    engine::SpriteRenderer* glow = EyeGlow.Get();
    auto get = [glow] { return glow->color; };
    auto set = [glow](engine::Color c) { glow->color = c; };
    _tween = Tweens::Fade(get, set, 1.f, 0.1f).SetTarget(glow->gameObject()).OnComplete([glow] {
        Tweens::Fade([glow] { return glow->color; }, [glow](engine::Color c) { glow->color = c; },
                     0.f, 0.1f)
            .SetTarget(glow->gameObject());
    });
}

void Boss1::StartMove() {
    if (Body) Body->AddForce({130.f, 0.f});
}
