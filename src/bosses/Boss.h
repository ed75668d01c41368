#pragma once
#include "app/BaseController.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {
class Rigidbody2D;
class SkeletonAnimation;
class GameObject;
}  // namespace engine

class BossHit;
class FrameGame;
class PlayController;

// The boss of every fifth level: it plays an attack every `TimeFire` seconds and throws a ball
// every `TimeSpawnBall` seconds while a run is being played, spills coins at half health and,
// at zero, ends the fight and plays its death (3.7 s) before it destroys itself. Kinds add their
// own attacks, moves and hit visuals.
class Boss : public BaseController {
  public:
    // Set in the template.
    engine::Ref<engine::GameObject> BallPosition;  // where thrown balls appear
    const char* IdleName = "idle";
    const char* FireName = "fire";
    const char* DieName = "die";
    engine::Ref<engine::Rigidbody2D> Body;
    engine::Ref<::BossHit> BossHit;
    engine::Ref<engine::SkeletonAnimation> Skeleton;

    // Seconds between attacks and between thrown balls; set by the play field.
    float TimeFire = 1.f;
    float TimeSpawnBall = 3.5f;

    int OrigilHearth = 1;
    float Hearth = 1.f;

    void SetOrigilHearth(float hearth);
    void SetHearth(float hearth);
    // Damage from any weapon; ignored unless a run is being played.
    void Bleed(float power);
    virtual void Fire();
    void SpawnBall();
    virtual void HitEffect() {}
    // Called by the play field once the boss has dropped in.
    virtual void StartMove() {}
    virtual void Reset() {}

    // The easing of a thrown ball's hit-point cap for a player who keeps losing.
    static float LoseEasedTop(float top, int numLose);
    // The top of a thrown ball's hit points before the easing (L = level number).
    static float ThrownBallTop(int levelNumber, int fireSpeed, float firePower);

    bool IsDead() const { return _dead; }
    bool HalfHealthCoinsGiven() const { return _spwanCoin; }
    float DamageSinceLastNumber() const { return _damageHurt; }

    void Start() override;
    void Update() override;

  protected:
    // The per-frame hook of the base: attack and throw on their timers while playing.
    void Tick();
    ::PlayController* Play() const;
    FrameGame* Field() const;
    // A shower of `min`..`max` coins around the boss (a fresh draw before every pass).
    void CoinShower(int min, int max);

    float _time = 0.f;
    float _timeSpawnBall = 0.f;
    float _damageHurt = 0.f;
    bool _spwanCoin = false;

  private:
    engine::Routine AttackAnimation();
    engine::Routine Die();
    bool _dead = false;
};
