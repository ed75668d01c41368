#include "effects/ExplosiveEffect.h"

#include <algorithm>
#include <cmath>

#include "app/TavikPool.h"
#include "data/GameColor.h"
#include "effects/EffectController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/World.h"
#include "engine/math/Trig.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tweens.h"
#include "engine/util/Random.h"
#include "gameplay/Ball.h"

using engine::Color;
using engine::Random;
using engine::SpriteRenderer;

namespace {

constexpr float kDegToRad = 0.017453292f;

engine::Tween FadeOut(SpriteRenderer* picture, float duration) {
    return engine::Tweens::Fade([picture] { return picture->color; },
                                [picture](Color c) { picture->color = c; }, 0.f, duration)
        .SetTarget(picture->gameObject())
        .SetEase(engine::Ease::InQuad);
}

engine::Tween GrowRing(SpriteRenderer* ring, float from, Color color, float scale, float grow,
                       float fade) {
    ring->transform().SetLocalScale(from);
    ring->gameObject()->SetActive(true);
    ring->color = color;
    engine::Tweens::Scale(ring->transform(), scale, grow).SetEase(engine::Ease::OutQuad);
    return FadeOut(ring, fade).SetDelay(0.2f);
}

// A part flying out from the centre by `r` towards `degrees`, fading as it goes.
void FlyOut(engine::GameObject* part, float r, float degrees) {
    const float d = Random::Range(0.4f, 0.6f);
    const float a = degrees * kDegToRad;
    engine::Tweens::LocalMove(part->transform(),
                              {r * engine::Trig::Cos(a), r * engine::Trig::Sin(a)}, d)
        .SetEase(engine::Ease::OutQuad);
    if (auto* picture = part->GetComponent<SpriteRenderer>()) FadeOut(picture, d);
}

}  // namespace

void ExplosiveEffect::Awake() {
    SpriteRenderer* rings[3] = {Circle1, Circle2, Circle3};
    for (int i = 0; i < 3; ++i)
        if (rings[i]) _ringStart[i] = rings[i]->transform().localScale().x;
    transform().ReserveChildren(transform().childCount() + kStreaks + kPuffs);
}

void ExplosiveEffect::ReleaseParts() {
    for (SpriteRenderer* ring : {Circle1, Circle2, Circle3})
        if (ring) engine::Tweens::Kill(ring->gameObject());
    for (int i = 0; i < _partCount; ++i) {
        engine::GameObject* part = _parts[static_cast<size_t>(i)];
        engine::Tweens::Kill(part);  // the pool leaves moves and scales running
        TavikPool::Despawn(part);
    }
    _partCount = 0;
}

void ExplosiveEffect::StartEffect(Ball* ball) {
    engine::GameObject* self = gameObject();
    if (!ball) {
        EffectController::Release(self);
        return;
    }
    engine::Transform& t = transform();
    t.SetLocalScale(std::max(ball->transform().localScale().x * 1.2f, 0.4f));
    t.SetPosition(ball->transform().position());
    const auto& palette = GameColor::GAME_COLOR;
    const Color color =
        palette[static_cast<size_t>(Random::Range(0, static_cast<int>(palette.size())))];

    if (Circle1)
        GrowRing(Circle1, _ringStart[0], color, 0.8f, 0.6f, 0.4f).OnComplete([self] {
            EffectController::Release(self);
        });
    else
        engine::Tweens::DelayedCall(0.6f, [self] {
            EffectController::Release(self);
        }).SetTarget(self);
    if (Circle2) GrowRing(Circle2, _ringStart[1], color, 1.1f, 0.5f, 0.3f);
    if (Circle3) {
        if (ball->Size == 3)
            Circle3->gameObject()->SetActive(false);
        else
            GrowRing(Circle3, _ringStart[2], color, 1.4f, 0.4f, 0.2f);
    }

    const float c = Circle2 && Circle2->sprite ? Circle2->localBounds().width : 1.f;
    if (Line) {
        for (int i = 0; i < kStreaks && _partCount < kStreaks; ++i) {
            engine::GameObject* streak = TavikPool::Spawn(Line, self);
            _parts[static_cast<size_t>(_partCount++)] = streak;
            streak->transform().SetLocalPosition({0.f, 0.f});
            streak->transform().SetLocalScale({1.f, Random::Range(0.5f, 1.f)});
            if (auto* picture = streak->GetComponent<SpriteRenderer>()) picture->color = color;
            const float a = static_cast<float>(Random::Range(0, 360));
            streak->transform().SetLocalRotation(a);
            FlyOut(streak, Random::Range(0.5f * c, c), a - 90.f);
        }
    }
    if (BallBlur) {
        for (int i = 0; i < kPuffs && _partCount < kStreaks + kPuffs; ++i) {
            engine::GameObject* puff = TavikPool::Spawn(BallBlur, self);
            _parts[static_cast<size_t>(_partCount++)] = puff;
            puff->transform().SetLocalPosition({0.f, 0.f});
            puff->transform().SetLocalScale(PuffScale);
            if (auto* picture = puff->GetComponent<SpriteRenderer>()) picture->color = PuffColor;
            // Drawn one after the other: the order of a call's arguments is the compiler's.
            const float r = Random::Range(c / 5.f, c / 4.f);
            FlyOut(puff, r, static_cast<float>(Random::Range(0, 360)));
        }
    }
}
