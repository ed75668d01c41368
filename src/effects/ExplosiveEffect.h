#pragma once
#include "engine/core/Behaviour.h"

namespace engine {
class Prefab;
class SpriteRenderer;
}  // namespace engine

class Ball;

// The burst of a ball: three rings growing and fading, ten streaks and five puffs flying out,
// all in one palette colour.
class ExplosiveEffect : public engine::Behaviour {
  public:
    // Set in the template.
    engine::SpriteRenderer* Circle1 = nullptr;
    engine::SpriteRenderer* Circle2 = nullptr;
    engine::SpriteRenderer* Circle3 = nullptr;
    const engine::Prefab* Line = nullptr;      // one streak
    const engine::Prefab* BallBlur = nullptr;  // one puff

    void StartEffect(Ball* ball);
};
