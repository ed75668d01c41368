#pragma once
#include <cstdint>

struct DataGame;

// What the player is owed for coming back, by the local clock and the record's times (ticks of
// local time). The phone's clock is the player's to set: any other local date than the last
// calendar opening's offers the next day, a clock set back or a time zone crossed westward too;
// a leave time far ahead of the clock (a clock that was wrong, or a damaged record) is brought
// back to now instead of holding the idle earnings shut until that date.
class RewardTimes {
  public:
    // How far behind a stored time the clock may be before the stored time is given up.
    static constexpr int64_t kSetBackTrusted = 86'400LL * 10'000'000;
    static constexpr double kSecondsPerCoin = 300.0;
    static constexpr float kMaxIdleCoins = 5000.f;
    // Away longer than this (seconds) offers the idle earnings.
    static constexpr int64_t kIdleAfterSeconds = 600;

    // The daily reward is due on a new record and on every local date other than the last
    // opening's.
    static bool DailyRewardDue(const DataGame& data, int64_t now);
    // A leave time more than kSetBackTrusted ahead of `now` becomes `now`; true when it did.
    static bool ForgetTimesAhead(DataGame& data, int64_t now);
    // Seconds from the last leave time to `now`; 0 when no leave time is stored or it is ahead.
    static double SecondsAway(const DataGame& data, int64_t now);
    // One coin per five minutes per level number, capped by the upgrades (at most 5000).
    static int IdleEarnings(const DataGame& data, double secondsAway);
};
