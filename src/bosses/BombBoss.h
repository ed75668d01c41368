#pragma once
#include "app/BaseController.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"

namespace engine {
class Prefab;
class SpriteRenderer;
class GameObject;
}  // namespace engine

// A bomb dropped by the boss (tag "bomb"): its body falls under gravity onto the floor or the
// cannon, where it explodes, fades and goes back to the pool. The cannon's trigger takes a bomb
// for a lost run.
class BombBoss : public BaseController {
  public:
    // Set in the template.
    engine::Ref<engine::SpriteRenderer> SpriteRenderer;
    const engine::Prefab* BombEffect = nullptr;
    engine::Ref<engine::GameObject> BombEff;

    // Back to the pool, visible again for its next use, and off the play field's list.
    void Despawwn();
    // Times an explosion has started since the bomb was spawned (a bounce restarts it).
    int Explosions() const { return _explosions; }

    void OnEnable() override;
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;

  private:
    engine::Tween _tween;
    int _explosions = 0;
};
