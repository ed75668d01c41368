#pragma once
#include <cstdint>
#include <string>

class SqlDatabase;

// A month of play seeded straight into a migrated, empty database: `players` players (ids 1
// to N), a token each, and best_level and survival scores of all time and of the last five
// weeks (each player in about two weeks of three). Values are spread as a real board's are:
// levels with many ties, survival scores nearly all apart. Deterministic.
class LeaderboardSeed {
  public:
    // Every seeded token's secret; player N's token is TokenOf(N).
    static constexpr const char* kSecret =
        "5eed5eed5eed5eed5eed5eed5eed5eed5eed5eed5eed5eed5eed5eed5eed5eed";
    static std::string TokenOf(std::int64_t player);

    static void Fill(SqlDatabase& database, std::int64_t players, std::int64_t nowSeconds);
};
