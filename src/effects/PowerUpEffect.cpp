#include "effects/PowerUpEffect.h"

#include "effects/EffectController.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tweens.h"

void PowerUpEffect::StartEffect(engine::Vec2 position) {
    engine::GameObject* self = gameObject();
    engine::Transform& t = transform();
    t.SetPosition({position.x, position.y + 0.5f});
    engine::Tweens::MoveY(t, position.y + 1.f, 0.5f);
    if (!SpriteRenderer) {
        engine::Tweens::DelayedCall(0.5f, [self] {
            EffectController::Release(self);
        }).SetTarget(self);
        return;
    }
    engine::SpriteRenderer* flash = SpriteRenderer;
    flash->color.a = 0.f;
    auto get = [flash] { return flash->color; };
    auto set = [flash](engine::Color c) { flash->color = c; };
    engine::Tweens::NewSequence()
        .Append(engine::Tweens::Fade(get, set, 0.5f, 0.1f))
        .AppendInterval(0.3f)
        .Append(engine::Tweens::Fade(get, set, 0.f, 0.1f))
        .SetTarget(self)
        .OnComplete([self] { EffectController::Release(self); });
}
