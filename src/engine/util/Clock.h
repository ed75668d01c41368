#pragma once
#include <cstdint>

namespace engine {

// Local wall-clock time as ticks: 100-nanosecond intervals since midnight, 1 January of year 1.
class Clock {
public:
    static constexpr int64_t kTicksPerSecond = 10'000'000;
    static constexpr int64_t kTicksPerDay = 86'400 * kTicksPerSecond;
    static constexpr int64_t kUnixEpochTicks = 621'355'968'000'000'000;

    static int64_t LocalNowTicks();
    // Tests and headless runs pin the clock; 0 returns to the real clock.
    static void SetOverride(int64_t ticks);
    static void Advance(int64_t ticks);
    static bool overridden();
};

}  // namespace engine
