#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

class PlayController;

// Turns the level number and the two upgrades into a normal level: a plan of balls of mixed
// sizes, the pause between spawns and the hit points of each new ball. Spawns the plan one ball
// at a time, holding back while the field is crowded or the run is not being played.
class BallsManager : public engine::Behaviour {
  public:
    engine::Ref<::PlayController> PlayController;  // set in the stage layout

    // One weight per ball to spawn, in spawn order: 1, 3, 7 or 15 balls to burst.
    std::vector<int32_t> _normalSpawnBall;
    int32_t NumberOfBallToSpawn = 0;
    int32_t CurrentBallIndex = 1;
    float waitTime = 3.5f;
    float _t2 = 0.f;

    // Balls that have appeared in the field during this level, and all the level will make appear.
    static inline int32_t CurrentBall = 0;
    static inline int32_t TotalBallInLevel = 0;

    // Plans the current level and starts spawning it.
    void Spawn();
    void SetLevelStats();
    void SpawnFormSpawner(int min, int max, int size);

    // The hit-point range of the next spawn from the current factor (one pass's step 3a).
    int MaxHearth() const;

    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    engine::Routine SpawnPasses();
    void UpdateFactor();

    int32_t _currentLevel = 0;
    int32_t _smallBallNumber[2] = {1, 3};
    int32_t _bigBallNumber[2] = {7, 15};
    float _currentDamage = 0.f;
    int32_t _currentBulletPerSecond = 0;
    int32_t _difficultNumber = 8;
    float _t1 = 0.f;
};
