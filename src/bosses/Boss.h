#pragma once
#include "app/BaseController.h"
#include "engine/core/Object.h"

class BossHit;
class FrameGame;

// The boss of every fifth level. For now it only stands and takes damage: it throws no balls
// and drops no bombs, and when its hit points run out the play field ends the fight at once.
class Boss : public BaseController {
  public:
    engine::Ref<::BossHit> BossHit;  // set in the template
    // Seconds between attacks and between thrown balls; set by the play field.
    float TimeFire = 2.f;
    float TimeSpawnBall = 5.f;

    float Hearth = 1.f;
    float OrigilHearth = 1.f;

    void SetOrigilHearth(float hearth);
    // Called once the boss has dropped in.
    virtual void StartMove() {}
    // Damage from any weapon; ignored unless a run is being played.
    void Bleed(float power);

    bool IsDead() const { return _dead; }

  private:
    bool _dead = false;
};
