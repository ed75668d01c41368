#pragma once
#include <cstdint>
#include <vector>

#include "data/CannonStatus.h"

// The player's whole persisted record. Every subsystem changes it in place through
// Preference::Instance().DataGame. Fields are in their stored order.
struct DataGame {
    static constexpr int32_t DEFAULT_CANNON_COUNT = 10;

    int32_t CurrenCanon = 0;
    bool IsMusic = true;
    bool IsSound = true;
    bool IsVibrate = true;
    bool FirstDie = false;
    bool FirstChangeMode = true;
    bool RateUs = false;
    bool IsLoginGG = false;
    std::vector<CannonStatus> CannonStatuses = DefaultCannonStatuses();
    int32_t Coin = 0;
    float CoinUpgradeSpeed = 20;
    float CoinUpgradePower = 20;
    bool FirstOpen = true;
    std::vector<bool> DailyRewardStatus;
    int32_t LastDay = 0;
    int64_t LastOnlineTime = 0;  // local time in ticks; 0 = never
    int32_t DailyRewardCycleCount = 0;
    int64_t DailyRewardLastTime = 0;  // local time in ticks; 0 = never
    int32_t NumLose = 0;
    int32_t NumBallShoot = 0;
    int32_t NumUpgradeSpeed = 0;
    int32_t NumBossKill = 0;
    int32_t NumPlay = 0;
    std::vector<bool> DoneMi = std::vector<bool>(4, false);
    bool DoneMi2 = false;
    bool DoneMi4 = false;
    int32_t HighScore = 0;
    int32_t HighPercent = 0;
    int32_t CurrentLevel = 0;
    float FirePower = 1;
    int32_t FireSpeed = 5;

    // The value of one dropped coin; never below 1.
    int32_t CoinDrop() const;
    // Clears the daily mission counters and collected mission rewards.
    void ResetDailyReward();
    // Widens an old record's cannon list to the ten cannons (new ones closed);
    // lists of ten or more are left as they are.
    void UpgradeCannonStatuses();

    static std::vector<CannonStatus> DefaultCannonStatuses();

    bool operator==(const DataGame&) const = default;
};
