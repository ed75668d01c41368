#pragma once
#include "app/BaseController.h"
#include "engine/math/Color.h"
#include "engine/math/Vec2.h"

namespace engine {
class BoxCollider2D;
class Collider2D;
class Prefab;
class Rigidbody2D;
}  // namespace engine

// One rocket of the launcher, recycled through the object pool: flies straight up trailing
// smoke puffs and bursts on the first ball (inside the field) or boss hit area it touches.
class RocketBullet : public BaseController {
  public:
    // Set in the template.
    engine::Color Color1 = engine::Color::White();
    engine::Color Color2 = engine::Color::White();
    float _damage = 0.f;
    const engine::Prefab* Dust1 = nullptr;
    const engine::Prefab* Dust2 = nullptr;
    engine::BoxCollider2D* BoxCollider2D = nullptr;

    void SetInfo(engine::Vec2 position, float yExplo, float damage);
    void Despawn();
    void SpawnDust();

    void Update() override;
    void OnTriggerEnter2D(engine::Collider2D* other) override;

  private:
    engine::Rigidbody2D* _body = nullptr;  // found on the first frame
    engine::Vec2 _velocity{0.f, 5.f};
    float _yExplo = 0.f;
    float _time = 0.f;
};
