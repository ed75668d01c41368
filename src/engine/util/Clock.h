#pragma once
#include <cstdint>

namespace engine {

// Local wall-clock time as ticks: 100-nanosecond intervals since midnight, 1 January of year 1.
// By default the system's clock in the local time zone; a run may instead start the clock at a
// given local time (and let it run on a seconds counter of its choice), and tests pin it.
class Clock {
  public:
    static constexpr int64_t kTicksPerSecond = 10'000'000;
    static constexpr int64_t kTicksPerDay = 86'400 * kTicksPerSecond;
    static constexpr int64_t kUnixEpochTicks = 621'355'968'000'000'000;

    // A monotonic count of seconds (the game's frame clock, or a steady clock).
    using SecondsSource = double (*)();

    static int64_t LocalNowTicks();
    // The system's clock, whatever the game's clock is set to.
    static int64_t SystemLocalTicks();
    // Tests pin the clock; 0 returns to the system clock (and ends a StartAt).
    static void SetOverride(int64_t ticks);
    static void Advance(int64_t ticks);
    // The clock reads `ticks` now and then moves on with `seconds` (null: the steady clock).
    static void StartAt(int64_t ticks, SecondsSource seconds = nullptr);
    // A started clock moves on by `ticks` at once (time spent away, a clock set by hand).
    static void Shift(int64_t ticks);
    // The time a started clock should read by the system's clock: the system's local time
    // moved by the difference it had to the start time given to StartAt.
    static int64_t ReferenceTicks();
    static bool overridden();

    // The local calendar day of a tick count (days since 1 January of year 1).
    static constexpr int64_t DayOf(int64_t ticks) { return ticks / kTicksPerDay; }
};

}  // namespace engine
