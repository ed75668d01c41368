#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

class PlayController;

// The survival spawner: a ball of random size every 2.5 s while the field holds few enough,
// and every 10 s a higher multiplier on their hit points, by steps that shrink as the
// player's upgrades grow. Runs until the play control stops it.
class EndlessSpawnBall : public engine::Behaviour {
  public:
    engine::Ref<::PlayController> PlayController;  // set in the stage layout

    // The hit-point multiplier; 1.5 at each start.
    float Number = 1.5f;

    // Starts a survival run's spawning (and stops any earlier one).
    void Spawn();
    // One ball of a random size, hit points in [min, max).
    void SpawnBallFromSpawner(float min, float max);
    // What one difficulty step adds to the multiplier for x = fire power × fire speed.
    static float MultiplierStep(float x);
    // One pass of each routine, as the routines run them (tests call them directly).
    void SpawnPass();
    void DifficultyPass();

    int DifficultNumber() const { return _difficultNumber; }

  private:
    engine::Routine Spawning();
    engine::Routine Difficulty();
    int _difficultNumber = 8;
};
