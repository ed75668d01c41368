#pragma once
#include "engine/core/Behaviour.h"
#include "engine/math/Vec2.h"

namespace engine {
class SpriteRenderer;
}

// The flash over the cannon after an upgrade: brightens, holds, fades while drifting up.
class PowerUpEffect : public engine::Behaviour {
  public:
    engine::SpriteRenderer* SpriteRenderer = nullptr;  // set in the template

    void StartEffect(engine::Vec2 position);
};
