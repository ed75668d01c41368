#pragma once
#include <cstdint>

#include "data/DataGame.h"
#include "data/RecordProblems.h"

// The range every numeric field of the record is kept in. A loaded value outside it is held at
// the nearer end (named in the load's problems); the code that raises a field stops at its end,
// so no sum on a record value can overflow and nothing can become free.
//
// | Field                                     | Range                             |
// |-------------------------------------------|-----------------------------------|
// | CurrenCanon                               | 0 .. cannon count - 1 (else 0)    |
// | Coin                                      | 0 .. 2^31 - 1                     |
// | CoinUpgradeSpeed, CoinUpgradePower        | MIN_PRICE .. MAX_PRICE            |
// | LastDay                                   | 0 .. 2^31 - 1 (unused)            |
// | LastOnlineTime, DailyRewardLastTime       | 0 .. MAX_TICKS                    |
// | DailyRewardCycleCount                     | 0 .. 6 (else 0)                   |
// | NumLose, NumBallShoot, NumUpgradeSpeed,   | 0 .. 2^31 - 1                     |
// |   NumBossKill, NumPlay, HighScore         |                                   |
// | HighPercent                               | 0 .. 100                          |
// | CurrentLevel                              | 0 .. MAX_LEVEL                    |
// | FirePower                                 | MIN_FIRE_POWER .. MAX_FIRE_POWER  |
// | FireSpeed                                 | MIN_FIRE_SPEED .. MAX_FIRE_SPEED  |
// | CannonStatus.NumTry                       | 0 .. 2^31 - 1                     |
// | CannonStatus.Id                           | any (the list position is the id) |
// | DoneMi                                    | at least 4 entries                |
//
// Unreadable and non-finite values never get here: the reader keeps the field's value.
class RecordRanges {
  public:
    // Far beyond any player's reach (a level takes half a minute at least), small enough that
    // the level's hit-point formulas stay well inside their types.
    static constexpr int32_t MAX_LEVEL = 99'999;
    // Upgrade prices start at 20 and only rise; the top is the last float below 2^31, so a
    // price always converts to an int.
    static constexpr float MIN_PRICE = 20.f;
    static constexpr float MAX_PRICE = 2147483520.f;
    // The upgrades start at 1 and 5 and only rise (by 0.1 and 1). Prices reach MAX_PRICE after
    // some 200 purchases; the tops are far above that and keep the bullets per shot
    // (FireSpeed / Canon::MaxSpeed) and every coin value small.
    static constexpr float MIN_FIRE_POWER = 1.f;
    static constexpr float MAX_FIRE_POWER = 1000.f;
    static constexpr int32_t MIN_FIRE_SPEED = 1;
    static constexpr int32_t MAX_FIRE_SPEED = 1000;
    static constexpr int32_t MAX_HIGH_PERCENT = 100;
    // The last tick of 31 December 9999, the latest local time the ticks can express.
    static constexpr int64_t MAX_TICKS = 3'155'378'975'999'999'999LL;
    static constexpr int32_t REWARD_DAYS = 7;
    static constexpr int32_t MISSION_COUNT = 4;

    // Brings every field of `record` into its range, naming each one changed in `problems`.
    static void Apply(DataGame& record, RecordProblems& problems);
};
