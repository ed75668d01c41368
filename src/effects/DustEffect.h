#pragma once
#include <array>

#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"

namespace engine {
class GameObject;
class Prefab;
}  // namespace engine

class Ball;

// A ring of soft puffs that spreads from the bottom of a ball as it lands.
class DustEffect : public engine::Behaviour {
  public:
    static constexpr int kMaxPuffs = 9;

    const engine::Prefab* BallBlur = nullptr;          // one puff; set in the template
    engine::Color PuffColor = engine::Color::White();  // a puff's colour before it fades

    void Awake() override;
    void StartEffect(Ball* ball);
    // The puffs back to the pool (the effect is ending).
    void ReleaseParts();

  private:
    std::array<engine::GameObject*, kMaxPuffs> _puffs{};
    int _puffCount = 0;
};
