#pragma once
#include <cstdint>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/math/Vec2.h"
#include "engine/tween/Tween.h"

namespace engine {
class BoxCollider2D;
class Collider2D;
class Prefab;
class SkeletonAnimation;
class Slot;
class Transform;
}  // namespace engine

class CanonPlugin;
class PlayController;

// The player's cannon on the floor of the field. While a run is played it glides after the
// finger and, while the finger is down, fires bullets straight up: one shot per 1 / min(FireSpeed,
// MaxSpeed) seconds, several bullets side by side per shot above the cap. A ball or bomb touching
// it ends the run unless the protection time after a second chance runs.
class Canon : public engine::Behaviour {
  public:
    // Set in the template.
    int CanonId = 0;
    engine::Ref<::CanonPlugin> CanonPlugin;
    std::string AnimName;
    std::string IdleName;
    float FirePower = 1.f;
    float FireSpeed = 100.f;
    // World units per second; only y moves a bullet.
    engine::Vec2 BulletVelocity{0.f, 16.f};
    float MaxSpeed = 40.f;
    engine::BoxCollider2D* BoxCollider2D = nullptr;  // the trigger area, also bounding the movement
    const engine::Prefab* Bullet = nullptr;
    engine::Transform* BulletEmiter = nullptr;  // the muzzle, a node under the cannon
    engine::SkeletonAnimation* SkeletonAnimation = nullptr;

    float _speed = 30.f;
    engine::Ref<::PlayController> PlayController;
    // Game-clock second of the earliest next shot; 0: the next shot may come at once.
    double _timeSpawn = 0.0;
    float _oddSpeed = 0.f;
    float _canonScale = 1.f;
    engine::Slot* LeftArm = nullptr;
    engine::Slot* RightArm = nullptr;
    engine::Slot* LeftWheel = nullptr;
    engine::Slot* RightWheel = nullptr;
    float TimeImmortal = 0.f;

    // Back to rest for a new run: centred, upgrades read anew, idle, attachment hidden.
    void Reset();
    // Loops `animName` on track 0; an animation the skeleton lacks leaves it without any.
    void SetAnim(const std::string& animName);
    // Upgrade feedback: a shake of the cannon and the power-up flash.
    void PowerUp();
    void SpawnBullet(engine::Vec2 position, int num);
    void Shoot();
    void Movement();

    // The physics steps' clock, seconds: advances by one step per FixedUpdate.
    double Clock() const { return static_cast<double>(_steps) * _stepLength; }
    bool Shooting() const { return _shoot; }

    void Start() override;
    void FixedUpdate() override;
    void OnTriggerEnter2D(engine::Collider2D* other) override;

  private:
    void StopFiring();
    void TurnWheel(engine::Slot* wheel);
    bool Playing() const;

    engine::Vec2 _destination;
    bool _shoot = false;
    engine::Tween _resetTween;
    int64_t _steps = 0;
    double _stepLength = 0.02;
};
