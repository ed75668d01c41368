#pragma once
#include <cstdint>
#include <string>

// How many scores a board holds in each band of values, so that a player's rank is a sum over
// the bands above its own and a count inside its own band, whatever the rank. A band is a
// value itself below 1000, and above that the values sharing their number of digits and their
// first three digits (about a thousandth of the value wide): a real board's scores spread over
// some hundreds of them, a few hundred players in each at 100,000 players.
class ScoreBands {
  public:
    // Values are 0 or more (a board holds no negative score).
    static std::int64_t BandOf(std::int64_t value);
    // The highest value in `value`'s band.
    static std::int64_t HighestInBand(std::int64_t value);
    // BandOf as SQL both engines share, over `value` (a column, or "?").
    static std::string Sql(const std::string& value);
};
