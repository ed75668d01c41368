#include "data/RecordRanges.h"

#include <cstddef>
#include <limits>
#include <string>

#include "data/FloatText.h"

namespace {

template <class Number>
std::string Text(Number value) {
    if constexpr (std::is_same_v<Number, float>) {
        char buffer[FloatText::kMaxChars];
        return std::string(buffer, FloatText::WriteShortest(value, buffer));
    } else {
        return std::to_string(value);
    }
}

template <class Number>
void Hold(Number& value, Number lo, Number hi, const std::string& name, RecordProblems& problems) {
    if (value >= lo && value <= hi) return;
    const Number held = value < lo ? lo : hi;
    problems.Add(name + " " + Text(value) + " (now " + Text(held) + ")");
    value = held;
}

}  // namespace

void RecordRanges::Apply(DataGame& r, RecordProblems& problems) {
    constexpr int32_t kIntMax = std::numeric_limits<int32_t>::max();
    for (auto [field, name] : {std::pair{&DataGame::Coin, "Coin"},
                               {&DataGame::LastDay, "LastDay"},
                               {&DataGame::NumLose, "NumLose"},
                               {&DataGame::NumBallShoot, "NumBallShoot"},
                               {&DataGame::NumUpgradeSpeed, "NumUpgradeSpeed"},
                               {&DataGame::NumBossKill, "NumBossKill"},
                               {&DataGame::NumPlay, "NumPlay"},
                               {&DataGame::HighScore, "HighScore"}}) {
        Hold(r.*field, 0, kIntMax, name, problems);
    }
    Hold(r.HighPercent, 0, MAX_HIGH_PERCENT, "HighPercent", problems);
    Hold(r.CurrentLevel, 0, MAX_LEVEL, "CurrentLevel", problems);
    Hold(r.FireSpeed, MIN_FIRE_SPEED, MAX_FIRE_SPEED, "FireSpeed", problems);
    Hold(r.FirePower, MIN_FIRE_POWER, MAX_FIRE_POWER, "FirePower", problems);
    Hold(r.CoinUpgradeSpeed, MIN_PRICE, MAX_PRICE, "CoinUpgradeSpeed", problems);
    Hold(r.CoinUpgradePower, MIN_PRICE, MAX_PRICE, "CoinUpgradePower", problems);
    Hold(r.LastOnlineTime, int64_t{0}, MAX_TICKS, "LastOnlineTime", problems);
    Hold(r.DailyRewardLastTime, int64_t{0}, MAX_TICKS, "DailyRewardLastTime", problems);
    for (std::size_t i = 0; i < r.CannonStatuses.size(); ++i) {
        Hold(r.CannonStatuses[i].NumTry, 0, kIntMax,
             "CannonStatuses[" + std::to_string(i) + "].NumTry", problems);
    }

    // Indexes: a value outside starts over rather than pointing at the nearest end.
    if (r.CurrenCanon < 0 || static_cast<std::size_t>(r.CurrenCanon) >= r.CannonStatuses.size()) {
        problems.Add("CurrenCanon " + std::to_string(r.CurrenCanon) + " is no cannon (now 0)");
        r.CurrenCanon = 0;
    }
    if (r.DailyRewardCycleCount < 0 || r.DailyRewardCycleCount >= REWARD_DAYS) {
        problems.Add("DailyRewardCycleCount " + std::to_string(r.DailyRewardCycleCount) +
                     " (now 0)");
        r.DailyRewardCycleCount = 0;
    }
    if (r.DoneMi.size() < static_cast<std::size_t>(MISSION_COUNT)) {
        problems.Add("DoneMi has " + std::to_string(r.DoneMi.size()) + " entries");
        r.DoneMi.resize(static_cast<std::size_t>(MISSION_COUNT), false);
    }
}
