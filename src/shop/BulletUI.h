#pragma once
#include "engine/core/Behaviour.h"
#include "engine/math/Vec2.h"

// A preview bullet of a shop card: flies up in the card's units and goes back to the pool.
class BulletUI : public engine::Behaviour {
  public:
    static constexpr float kTop = 300.f;

    void FixedUpdate() override;

  private:
    engine::Vec2 _bulletVelocity{0.f, 800.f};
};
