#include "effects/TextCoin.h"

#include <algorithm>
#include <charconv>

#include "engine/core/GameObject.h"
#include "engine/core/WorldShortcuts.h"
#include "engine/render/TextMesh.h"
#include "engine/tween/Tweens.h"
#include "engine/util/Random.h"
#include "gameplay/FrameGame.h"

void TextCoin::StartEffect(int value, engine::Vec2 position, float size, float scale) {
    if (TextMesh) {
        char buffer[16] = {'$'};
        const auto end = std::to_chars(buffer + 1, buffer + sizeof buffer, value).ptr;
        TextMesh->text.assign(buffer, end);
    }
    engine::Transform& t = transform();
    const float d = engine::Random::Range(0.4f, 0.6f);
    t.SetLocalScale(t.localScale() * scale);
    // The whole text keeps on screen through its sway: a coin picked up at a wall moves it in.
    if (TextMesh) {
        const engine::Rect b = TextMesh->localBounds();
        const float sx = t.lossyScale().x;
        const float edge = FrameGame::VisibleHalfWidth();
        const float lowest = -edge + size - b.x * sx;
        const float highest = edge - size - b.xMax() * sx;
        if (lowest <= highest) position.x = std::clamp(position.x, lowest, highest);
    }
    t.SetPosition({position.x + size, position.y});
    engine::Tweens::MoveX(t, position.x - size, d)
        .SetLoops(-1, engine::LoopType::Yoyo)
        .OnStepComplete([this] { Blink(); });
    engine::GameObject* self = gameObject();
    engine::Tweens::MoveY(t, position.y + 8.f * size, engine::Random::Range(1.5f, 2.f))
        .OnComplete([self] { engine::Destroy(self); });
}

void TextCoin::Blink() {
    _red = !_red;
    if (TextMesh)
        TextMesh->color = _red ? engine::Color::FromBytes(255, 70, 60) : engine::Color::White();
}
