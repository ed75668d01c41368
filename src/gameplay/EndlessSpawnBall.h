#pragma once
#include "engine/core/Behaviour.h"

// The survival spawner. Survival runs cannot be chosen yet (no mode selection), so for now it
// spawns nothing.
class EndlessSpawnBall : public engine::Behaviour {
  public:
    void Spawn() {}
};
