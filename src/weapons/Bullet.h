#pragma once
#include "engine/core/Behaviour.h"
#include "engine/math/Vec2.h"
#include "engine/tween/Tween.h"

namespace engine {
class BoxCollider2D;
class Rigidbody2D;
class SpriteRenderer;
class Collider2D;
}  // namespace engine

class Canon;

// One projectile of the cannon, recycled through the object pool: flies straight up, takes the
// fire power off the first ball (inside the field) or boss hit area it touches, and goes back to
// the pool on that hit or once it has left the top of the field.
class Bullet : public engine::Behaviour {
  public:
    float _damage = 0.f;
    // Set in the template: the trigger hit area and the picture.
    engine::BoxCollider2D* BoxCollider2D = nullptr;
    engine::SpriteRenderer* SpriteRenderer = nullptr;

    // Arms a freshly spawned bullet placed at its slot of the volley: it starts at the muzzle and
    // fans out to the slot in 0.1 s.
    void SetInfo(Canon* canon, float yLimit);
    // Spacing of a volley: 1.25 times the scaled collider width.
    float Width() const;
    void Despawn();

    void FixedUpdate() override;
    void OnTriggerEnter2D(engine::Collider2D* other) override;

  private:
    engine::Rigidbody2D* _body = nullptr;  // found on the first step
    engine::Vec2 _velocity;
    float _yLimit = 0.f;
    engine::Tween _tween;
};
