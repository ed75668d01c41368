#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "engine/replay/ReplayReader.h"
#include "engine/util/Clock.h"

// What a replay's start and clock must be for its scores to rank, besides its record: the
// game's own services settings and stored keys, and a local clock that never runs back and
// never runs ahead of the time the server received it (a clock set on or back by hand would
// pay idle earnings and daily rewards the player has not waited for).
//
// The clock is chained as the record is: a replay that goes on from a verified record starts
// no earlier than the latest time the replay that ended on it read, and within a session the
// clock never runs back. Either may lag by kSlackTicks (a window's clock runs up to 2 s ahead of
// the real one before it catches up), but never into an earlier calendar day: the game pays a
// daily reward on any day other than the last reward's. Each replay's latest time
// is at most the moment the server received it plus kAheadTicks (the clock is local time: the
// easternmost time zone is 14 hours ahead of UTC, and a clock may be set a few minutes fast).
// So whatever a player does to their clock, the game's clock stays within kAheadTicks of real
// time, and a lead once taken cannot be taken again. It is not held to the time between two
// claims: a session played while the server was out of reach is sent later, with the next.
class ReplayStartRules {
  public:
    // A window's clock catches up with the real one once they are 2 s apart.
    static constexpr std::int64_t kSlackTicks = 5 * engine::Clock::kTicksPerSecond;
    static constexpr std::int64_t kAheadTicks =
        (14 * 3600 + 5 * 60) * engine::Clock::kTicksPerSecond;

    // `received`: when the server took the claim (seconds since 1970, UTC); `previousPeak`:
    // the latest time the replay it goes on from read (none for a new game, 0 when that one
    // was verified before clocks were kept). Empty when the clock is sound; else why not.
    static std::string CheckClock(const engine::ReplayReader::ClockCourse& clock,
                                  std::optional<std::int64_t> previousPeak, std::int64_t received);
    // Empty when the replay starts from the stock services settings and only the stored keys
    // the game reads; else why not.
    static std::string CheckSettings(const engine::ReplayHeader& header);
    // Seconds since 1970 as the game's ticks (100 ns since the year 1).
    static std::int64_t TicksOfUnixSeconds(std::int64_t seconds);
};
