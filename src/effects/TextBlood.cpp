#include "effects/TextBlood.h"

#include <charconv>

#include "effects/EffectController.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/TextMesh.h"
#include "engine/tween/Tweens.h"
#include "engine/util/Random.h"

void TextBlood::Awake() { _baseScale = transform().localScale(); }

void TextBlood::StartEffect(int value, engine::Vec2 position, float scale) {
    if (TextMesh) {
        char buffer[16];
        const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
        TextMesh->text.assign(buffer, end);
        if (Shadow) Shadow->text = TextMesh->text;
    }
    const float duration = engine::Random::Range(0.4f, 0.6f);
    engine::Transform& t = transform();
    t.SetPosition({position.x + engine::Random::Range(-0.2f, 0.2f), position.y});
    engine::GameObject* self = gameObject();
    engine::Tweens::MoveY(t, position.y + 1.8f, duration).OnComplete([self] {
        EffectController::Release(self);
    });
    t.SetLocalScale(_baseScale * scale);
}
