/*
 * Builds a synthetic leaderboard by arithmetic on the player number, so the same arguments give
 * the same rows. The database generates the rows itself: the player, token and score inserts
 * select from a recursive list of numbers. Band counts come last because they are counted from the
 * scores just written, and one transaction holds everything.
 */
#include "LeaderboardSeed.h"

#include "server/ApiHandler.h"
#include "server/GameStore.h"
#include "server/ScoreBands.h"
#include "server/SqlDatabase.h"
#include "server/TokenCrypto.h"

namespace {

constexpr std::int64_t kTokenIdBase = 1000000000000000;  // 16 digits: a token id's length
constexpr std::int64_t kMonth = 30 * 86400;

// 1..N, in the SQL both engines share.
constexpr const char* kNumbers =
    "WITH RECURSIVE n(i) AS (SELECT CAST(1 AS BIGINT) UNION ALL SELECT i + 1 FROM n WHERE i < "
    "CAST(? AS BIGINT)) ";

// The list's placeholder comes first in the text, so every statement built here takes the player
// count as its first parameter. The list starts from a fixed 1, so the count must be at least 1 to
// match the rows.
std::string With(const char* statement) { return std::string(kNumbers) + statement; }

}  // namespace

std::string LeaderboardSeed::TokenOf(std::int64_t player) {
    return std::to_string(kTokenIdBase + player) + "." + kSecret;
}

void LeaderboardSeed::Fill(SqlDatabase& database, std::int64_t players, std::int64_t nowSeconds) {
    const std::string secretHash = TokenCrypto::Sha256Hex(kSecret);
    database.Begin();
    database.Execute(With("INSERT INTO players (id, name, created_at) SELECT i, NULL, "
                          "CAST(? AS BIGINT) - (i * 97) % CAST(? AS BIGINT) FROM n"),
                     {players, nowSeconds, kMonth});
    // The id is cast to text to equal what TokenOf writes before the dot: 1000000000000001 for
    // player 1.
    database.Execute(With("INSERT INTO tokens (id, player_id, secret_hash, created_at) SELECT "
                          "CAST(CAST(? AS BIGINT) + i AS TEXT), i, ?, CAST(? AS BIGINT) FROM n"),
                     {players, kTokenIdBase, secretHash, nowSeconds});
    // Player i scores 1 + (i * multiplier) % modulus: player 1 gets 920 in best_level and 104730
    // in survival.
    struct Board {
        const char* name;
        std::int64_t multiplier;
        std::int64_t modulus;
    };
    const std::int64_t thisWeek = ApiHandler::WeekOf(nowSeconds);
    for (const Board& board :
         {Board{"best_level", 7919, 1000}, Board{"survival", 104729, 2000000000}}) {
        database.Execute(
            With("INSERT INTO scores (player_id, board, week, value, reached_at) SELECT i, ?, "
                 "CAST(? AS BIGINT), 1 + (i * CAST(? AS BIGINT)) % CAST(? AS BIGINT), "
                 "CAST(? AS BIGINT) - (i * 7) % CAST(? AS BIGINT) FROM n"),
            {players, board.name, GameStore::kAllTime, board.multiplier, board.modulus, nowSeconds,
             kMonth});
        // The filter drops a different third of the players each week. In week 2974 player 1
        // stays, with divisor 4: 1 + 919 / 4 = 230.
        for (std::int64_t week = thisWeek - 4; week <= thisWeek; ++week) {
            const std::int64_t start = (week * 7 - 3) * 86400;
            // The running week ends at now, so no score is dated later. The span is a modulus
            // below, hence at least 1.
            const std::int64_t span =
                std::max<std::int64_t>(1, std::min(nowSeconds, start + 604800) - start);
            // A week's best is at most the best of all time.
            database.Execute(
                With("INSERT INTO scores (player_id, board, week, value, reached_at) SELECT i, "
                     "?, CAST(? AS BIGINT), 1 + ((i * CAST(? AS BIGINT)) % CAST(? AS BIGINT)) / "
                     "(1 + (i + CAST(? AS BIGINT)) % 4), CAST(? AS BIGINT) + (i * 13) % "
                     "CAST(? AS BIGINT) FROM n WHERE (i + CAST(? AS BIGINT)) % 3 <> 0"),
                {players, board.name, week, board.multiplier, board.modulus, week, start, span,
                 week});
        }
    }
    // The boards' band counts, as the schema's migration counts the scores it finds.
    database.Execute("INSERT INTO score_bands (board, week, band, players) SELECT board, week, " +
                         ScoreBands::Sql("value") + ", COUNT(*) FROM scores GROUP BY 1, 2, 3",
                     {});
    database.Commit();
}
