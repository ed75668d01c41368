#include "effects/BloodEffect.h"

#include "bosses/BossHit.h"
#include "effects/EffectController.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tweens.h"
#include "engine/util/Random.h"
#include "gameplay/Ball.h"

using engine::Random;

void BloodEffect::StartEffect(Ball* ball) {
    if (!ball || !ball->SpriteRenderer) {
        EffectController::Release(gameObject());
        return;
    }
    const engine::Rect area = ball->SpriteRenderer->bounds();
    StartEffect(ball->transform().position(), area.size(), ball->SpriteRenderer->color);
}

void BloodEffect::StartEffect(BossHit* bossHit) {
    // The hit area's collider: a circle on the bosses, any shape does.
    const engine::Collider2D* collider =
        bossHit ? bossHit->gameObject()->GetComponent<engine::Collider2D>() : nullptr;
    if (!collider) {
        EffectController::Release(gameObject());
        return;
    }
    const engine::Bounds2D area = collider->bounds();
    StartEffect(area.center, area.size, bossHit->BloodColor);
}

void BloodEffect::StartEffect(engine::Vec2 center, engine::Vec2 size, engine::Color color) {
    engine::Transform& t = transform();
    t.SetPosition({center.x, center.y - 0.25f * size.y});
    const float h =
        SpriteRenderer && SpriteRenderer->sprite ? SpriteRenderer->localBounds().height : 0.f;
    if (SpriteRenderer) SpriteRenderer->color = color;
    t.SetLocalScale(Random::Range(0.05f, 0.3f));
    const float duration = Random::Range(0.2f, 0.3f);
    const engine::Vec2 to{center.x + Random::Range(-0.5f * size.x, 0.5f * size.x),
                          center.y - 0.5f * size.y - Random::Range(0.5f * h, h)};
    engine::GameObject* self = gameObject();
    engine::Tweens::Move(t, to, duration).SetEase(engine::Ease::OutQuad).OnComplete([self] {
        EffectController::Release(self);
    });
}
