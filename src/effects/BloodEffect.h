#pragma once
#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"
#include "engine/math/Vec2.h"

namespace engine {
class SpriteRenderer;
}

class Ball;
class BossHit;

// One droplet in the colour of what was hit: falls from a quarter of the target's height below
// its centre to just under its lower edge, then is gone.
class BloodEffect : public engine::Behaviour {
  public:
    engine::SpriteRenderer* SpriteRenderer = nullptr;  // set in the template

    void StartEffect(Ball* ball);
    void StartEffect(BossHit* bossHit);

    // `center` and `size` describe the area the droplet falls from (world units).
    void StartEffect(engine::Vec2 center, engine::Vec2 size, engine::Color color);
};
