#include "data/RewardTimes.h"

#include <algorithm>
#include <cmath>

#include "data/DataGame.h"
#include "engine/util/Clock.h"

using engine::Clock;

bool RewardTimes::DailyRewardDue(const DataGame& data, int64_t now) {
    const int64_t last = data.DailyRewardLastTime;
    return last <= 0 || Clock::DayOf(now) != Clock::DayOf(last);
}

bool RewardTimes::ForgetTimesAhead(DataGame& data, int64_t now) {
    bool changed = false;
    if (data.LastOnlineTime > 0 && data.LastOnlineTime - now > kSetBackTrusted) {
        data.LastOnlineTime = now;
        changed = true;
    }
    return changed;
}

double RewardTimes::SecondsAway(const DataGame& data, int64_t now) {
    const int64_t last = data.LastOnlineTime;
    if (last <= 0 || last >= now) return 0.0;
    return static_cast<double>(now - last) / static_cast<double>(Clock::kTicksPerSecond);
}

int RewardTimes::IdleEarnings(const DataGame& data, double secondsAway) {
    if (!(secondsAway > 0.0)) return 0;
    const double earned =
        std::trunc(secondsAway / kSecondsPerCoin * (static_cast<double>(data.CurrentLevel) + 1.0));
    const float upgrades = (data.CoinUpgradePower + data.CoinUpgradeSpeed) * data.FirePower;
    if (!(upgrades > 0.f)) return 0;  // also NaN
    const float cap = std::min(upgrades, kMaxIdleCoins);
    // Compared before the conversion, so that an absurd absence cannot overflow the int.
    const double coins = std::min(earned, static_cast<double>(cap));
    return coins > 0.0 ? static_cast<int>(coins) : 0;
}
