#pragma once
#include "engine/core/Behaviour.h"
#include "engine/math/Vec2.h"

namespace engine {
class Prefab;
class Transform;
}  // namespace engine

class CanonItem;

// A card's rocket-launcher preview, shown while the card is focused: a pair of preview rockets
// 0.83 s after it shows and then every 1.67 s.
class RocketPluginUI : public engine::Behaviour {
  public:
    // Set in the template.
    ::CanonItem* CanonItem = nullptr;
    engine::Transform* RocketLEmitter = nullptr;
    engine::Transform* RocketREmitter = nullptr;
    const engine::Prefab* RocketBulletUI = nullptr;

    void SpawnRocket(engine::Vec2 position);

    void OnEnable() override;
    void Update() override;

  private:
    float _timeSpawn = 1.67f;
    float _time = 0.84f;
};
