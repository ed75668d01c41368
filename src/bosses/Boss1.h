#pragma once
#include "bosses/Boss.h"
#include "engine/tween/Tween.h"

namespace engine {
class Prefab;
class Slot;
class SpriteRenderer;
}  // namespace engine

// The boss that moves once it has landed, drops bombs with every attack and has an eye glow
// that follows its eye and flashes on every hit.
class Boss1 : public Boss {
  public:
    // Set in the template.
    const engine::Prefab* BoomBossPrefab = nullptr;
    engine::Ref<engine::GameObject> BombEmitter;
    engine::Ref<engine::SpriteRenderer> EyeGlow;

    void Fire() override;
    void HitEffect() override;
    void StartMove() override;

    void Start() override;
    void Update() override;

  private:
    engine::Routine DropBomb();
    // Puts the glow on the eye; without an eye slot the glow stays hidden.
    void FollowEye();
    engine::Slot* _slotEye = nullptr;
    engine::Tween _tween;
};
