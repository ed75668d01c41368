#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Vec2.h"

namespace engine {
class GameObject;
class Prefab;
class SkeletonGraphic;
struct Sprite;
class Transform;
}  // namespace engine

// One card of the cannon shop: the cannon drawn by its skeleton, its name and price, and while
// it is the focused card its firing animation, preview bullets and attachment preview.
class CanonItem : public engine::Behaviour {
  public:
    // Set in the template.
    int32_t CanonId = 0;
    // Its first text child is the card's lock label.
    engine::SkeletonGraphic* SkeletonGraphic = nullptr;
    std::string IdleName;
    std::string FireName = "fire_01";
    engine::GameObject* BulletEmitter = nullptr;
    const engine::Prefab* BulletPrefab = nullptr;
    engine::GameObject* GoPlugin = nullptr;
    std::string CanonName;
    int32_t PriceCoin = 0;
    const engine::Sprite* SpriteBullet = nullptr;
    bool _isFocus = false;
    // Beams of a laser preview, swept from the card's first frame (left first).
    std::vector<engine::Transform*> LaserHands;

    // The level a cannon needs cleared before it can be bought (0: none).
    static int32_t UnlockLevel(int32_t canonId);
    // Cannon `canonId` waits for its level and is not owned.
    static bool Locked(int32_t canonId);

    void SetFocus(bool isFocus);
    void SpawnBullet(engine::Vec2 position, int num);
    // The laser's endless sweep on a card's element; no card uses it.
    void TweenLaze(engine::Transform& hand, int t);

    void Start() override;
    void Update() override;

  private:
    void PlayAnim(const std::string& name);

    float _fireSpeed = 30.f;
    float _maxSpeed = 10.f;
    float _timeSpawn = 0.f;
    float _oddSpeed = 0.f;
};
