#pragma once
#include "engine/core/Object.h"
#include "engine/math/Vec2.h"
#include "weapons/CanonPlugin.h"

namespace engine {
class Prefab;
class Transform;
}  // namespace engine

class Canon;

// The rocket launcher: while the cannon fires it launches a pair of rockets, one from each
// launch point, every 1.67 s; the first pair 0.83 s after the launcher is shown.
class RocketPlugin : public CanonPlugin {
  public:
    // Set in the template.
    engine::Ref<::Canon> Canon;
    engine::Transform* RocketLEmitter = nullptr;
    engine::Transform* RocketREmitter = nullptr;
    const engine::Prefab* RocketBullet = nullptr;

    void SetVisible(bool visible) override;
    void SpawnRocket(engine::Vec2 position);

    void Update() override;

  private:
    float _timeSpawn = 1.67f;
    float _time = 0.84f;
};
