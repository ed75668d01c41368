#pragma once
#include <array>

#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"

namespace engine {
class GameObject;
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
    engine::Color PuffColor = engine::Color::White();
    float PuffScale = 1.f;

    static constexpr int kStreaks = 10;
    static constexpr int kPuffs = 5;

    void Awake() override;
    void StartEffect(Ball* ball);
    // The streaks and puffs back to the pool, the rings' tweens stopped (the effect is ending).
    void ReleaseParts();

  private:
    std::array<engine::GameObject*, kStreaks + kPuffs> _parts{};
    int _partCount = 0;
    float _ringStart[3] = {1.f, 1.f, 1.f};  // the rings' template scales
};
