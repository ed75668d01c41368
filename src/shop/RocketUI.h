#pragma once
#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"
#include "engine/math/Vec2.h"

namespace engine {
class Prefab;
}

// A preview rocket of a shop card: flies up in the card's units trailing smoke puffs, and goes
// back to the pool above the list.
class RocketUI : public engine::Behaviour {
  public:
    static constexpr float kTop = 300.f;
    // Set in the template.
    engine::Color Color1 = engine::Color::White();
    engine::Color Color2 = engine::Color::White();
    const engine::Prefab* Dust1 = nullptr;
    const engine::Prefab* Dust2 = nullptr;

    void SpawnDust();

    void Update() override;

  private:
    engine::Vec2 _velocity{0.f, 400.f};
    float _time = 0.f;
};
