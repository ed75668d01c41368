#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace engine {
class Collider2D;
class SpriteRenderer;
}  // namespace engine

class Canon;

// The blinking hit point at a beam's end: a blow of twice the fire power to a ball on contact,
// and one repeated blow per 0.4 s, shared by everything that stays on it (boss included).
class LaserHit : public engine::Behaviour {
  public:
    static constexpr float kInterval = 0.4f;

    // Set in the template.
    engine::SpriteRenderer* SpriteRenderer = nullptr;
    float _timeStay = 0.f;
    engine::Ref<::Canon> Canon;

    void Start() override;
    void Update() override;
    void OnTriggerEnter2D(engine::Collider2D* other) override;
    void OnTriggerStay2D(engine::Collider2D* other) override;

  private:
    float Blow() const;
};
