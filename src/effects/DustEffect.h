#pragma once
#include "engine/core/Behaviour.h"

namespace engine {
class Prefab;
}

class Ball;

// A ring of soft puffs that spreads from the bottom of a ball as it lands.
class DustEffect : public engine::Behaviour {
  public:
    const engine::Prefab* BallBlur = nullptr;  // one puff; set in the template

    void StartEffect(Ball* ball);
};
