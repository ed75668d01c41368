#pragma once
#include <cstdint>

#include "app/BaseController.h"
#include "engine/core/Object.h"
#include "engine/math/Vec2.h"

namespace engine {
class SpriteRenderer;
class CircleCollider2D;
class Rigidbody2D;
class Collider2D;
}  // namespace engine

class FrameGame;

// A coin dropped where a smallest ball burst: pops up, falls to the floor and is collected when
// the cannon (tag "canon") touches it.
class Coin : public BaseController {
  public:
    // Set in the template.
    engine::SpriteRenderer* SpriteRenderer = nullptr;
    engine::CircleCollider2D* CircleCollider2D = nullptr;
    engine::Rigidbody2D* Rigidbody2D = nullptr;

    int32_t _coinValue = 0;
    float _size = 0.f;

    // Places the coin at `position` with world radius `size` and gives it its pop.
    void InitCoin(int value, engine::Vec2 position, float size, FrameGame* frameGame);

    void OnTriggerEnter2D(engine::Collider2D* other) override;

  private:
    const char* _sprite[4] = {"coin1", "coin2", "coin3", "coin4"};
    engine::Ref<FrameGame> _frameGame;
    bool _collected = false;
};
