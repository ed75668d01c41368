#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace engine {
class Collider2D;
class GameObject;
class LineRenderer;
}  // namespace engine

class Canon;

// One laser beam, drawn from its hand up to the first ball on its way (or 20 units), with the
// hit point at its end. Its pivot (the parent node) sweeps it from side to side.
class LazeLine : public engine::Behaviour {
  public:
    static constexpr float kLength = 20.f;

    // Set in the template.
    engine::Ref<::Canon> Canon;
    engine::LineRenderer* LineRenderer = nullptr;
    engine::GameObject* LaserHit = nullptr;
    engine::GameObject* Hand = nullptr;

    // The endless sweep of the pivot; `t` -1 for the left beam, 1 for the right.
    void TweenLaze(int t);

    void Update() override;
    void OnTriggerEnter2D(engine::Collider2D* other) override;

  private:
    int _ballMask = 0;
};
