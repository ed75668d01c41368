#include "effects/DustEffect.h"

#include <algorithm>
#include <cmath>

#include "app/TavikPool.h"
#include "effects/EffectController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/World.h"
#include "engine/math/Trig.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tweens.h"
#include "engine/util/Random.h"
#include "gameplay/Ball.h"

using engine::Random;

namespace {
constexpr float kDegToRad = 0.017453292f;
}

void DustEffect::Awake() { transform().ReserveChildren(transform().childCount() + kMaxPuffs); }

void DustEffect::StartEffect(Ball* ball) {
    engine::GameObject* self = gameObject();
    if (!ball || !ball->CircleCollider2D) {
        EffectController::Release(self);
        return;
    }
    const engine::Bounds2D b = ball->CircleCollider2D->bounds();
    engine::Transform& t = transform();
    t.SetLocalScale(std::max(ball->transform().localScale().x * 1.2f, 0.4f));
    const engine::Vec2 at = ball->transform().position();
    t.SetPosition({at.x, at.y - 0.5f * b.size.y});
    if (BallBlur) {
        for (int pass = 0; pass < Random::Range(5, 10) && _puffCount < kMaxPuffs; ++pass) {
            engine::GameObject* puff = TavikPool::Spawn(BallBlur, self);
            _puffs[static_cast<size_t>(_puffCount++)] = puff;
            puff->transform().SetLocalPosition({0.f, 0.f});
            const float d = Random::Range(0.4f, 0.6f);
            const float r = Random::Range(0.25f * b.size.x, b.size.x / 3.f);
            const float a = static_cast<float>(Random::Range(0, 360)) * kDegToRad;
            puff->transform().SetLocalScale(Random::Range(0.2f, 0.4f));  // round, not squashed
            engine::Tweens::LocalMove(puff->transform(),
                                      {r * engine::Trig::Cos(a), r * engine::Trig::Sin(a)}, d)
                .SetEase(engine::Ease::OutQuad);
            if (auto* picture = puff->GetComponent<engine::SpriteRenderer>()) {
                picture->color = PuffColor;
                engine::Tweens::Fade([picture] { return picture->color; },
                                     [picture](engine::Color c) { picture->color = c; }, 0.f, d)
                    .SetTarget(puff)
                    .SetEase(engine::Ease::InQuad);
            }
        }
    }
    engine::Tweens::DelayedCall(0.6f, [self] { EffectController::Release(self); }).SetTarget(self);
}

void DustEffect::ReleaseParts() {
    for (int i = 0; i < _puffCount; ++i) {
        engine::GameObject* part = _puffs[static_cast<size_t>(i)];
        engine::Tweens::Kill(part);  // the pool leaves moves and scales running
        TavikPool::Despawn(part);
    }
    _puffCount = 0;
}
