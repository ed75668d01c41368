#include "server/SchemaMigrations.h"

#include <string>
#include <vector>

#include "server/ScoreBands.h"
#include "server/SqlDatabase.h"

namespace {

// Each entry is one version; its statements are in the SQL SQLite and PostgreSQL share.
// Never edit a released version: add the next one.
const std::vector<std::vector<const char*>>& Versions() {
    static const std::string countBands =
        "INSERT INTO score_bands (board, week, band, players) SELECT board, week, " +
        ScoreBands::Sql("value") + ", COUNT(*) FROM scores GROUP BY 1, 2, 3";
    static const std::vector<std::vector<const char*>> versions = {
        {
            "CREATE TABLE players (id BIGINT PRIMARY KEY, name TEXT, created_at BIGINT NOT NULL)",
            "CREATE TABLE tokens (id TEXT PRIMARY KEY, player_id BIGINT NOT NULL REFERENCES "
            "players(id) ON DELETE CASCADE, secret_hash TEXT NOT NULL, created_at BIGINT NOT NULL)",
            "CREATE INDEX tokens_player ON tokens (player_id)",
            "CREATE TABLE link_codes (code_hash TEXT PRIMARY KEY, player_id BIGINT NOT NULL "
            "REFERENCES players(id) ON DELETE CASCADE, expires_at BIGINT NOT NULL)",
            "CREATE INDEX link_codes_player ON link_codes (player_id)",
            "CREATE TABLE records (player_id BIGINT PRIMARY KEY REFERENCES players(id) ON DELETE "
            "CASCADE, version BIGINT NOT NULL, xml TEXT NOT NULL, updated_at BIGINT NOT NULL)",
            // week -1 holds the all-time best; other rows the best of one week.
            "CREATE TABLE scores (player_id BIGINT NOT NULL REFERENCES players(id) ON DELETE "
            "CASCADE, board TEXT NOT NULL, week BIGINT NOT NULL, value BIGINT NOT NULL, "
            "reached_at BIGINT NOT NULL, PRIMARY KEY (player_id, board, week))",
            "CREATE INDEX scores_rank ON scores (board, week, value DESC, reached_at, player_id)",
            "CREATE TABLE achievements (player_id BIGINT NOT NULL REFERENCES players(id) ON "
            "DELETE CASCADE, id TEXT NOT NULL, progress BIGINT NOT NULL, updated_at BIGINT NOT "
            "NULL, PRIMARY KEY (player_id, id))",
        },
        {
            // The rate limits every process on the database shares: per bucket the time (in
            // microseconds) at which it is full again. A row past that time says nothing a
            // missing row would not, so old rows are deleted freely; no index beside the key,
            // so that PostgreSQL updates a row in place.
            "CREATE TABLE rate_limits (bucket TEXT PRIMARY KEY, full_at BIGINT NOT NULL)",
            // How many scores each board's week holds per band of values (ScoreBands), so a
            // rank is counted in the player's band only; counted here for the scores kept so far.
            "CREATE TABLE score_bands (board TEXT NOT NULL, week BIGINT NOT NULL, band BIGINT NOT "
            "NULL, players BIGINT NOT NULL, PRIMARY KEY (board, week, band))",
            countBands.c_str(),
        },
        {
            // Scores waiting for their replay to be played back, and what became of them;
            // best_level and survival are 0 where the claim names no value of that board. The
            // replay (base64) is kept only while the claim is pending. lease_until: until when
            // a worker holds it (0: free to take). seq: the claim's place among its player's, in
            // the order they were sent.
            "CREATE TABLE score_claims (id BIGINT PRIMARY KEY, player_id BIGINT NOT NULL "
            "REFERENCES players(id) ON DELETE CASCADE, seq BIGINT NOT NULL, best_level BIGINT "
            "NOT NULL, survival BIGINT NOT NULL, reported_at BIGINT NOT NULL, status TEXT NOT "
            "NULL, reason TEXT NOT NULL, replay TEXT, lease_until BIGINT NOT NULL, attempts "
            "BIGINT NOT NULL)",
            "CREATE INDEX score_claims_work ON score_claims (status, lease_until, reported_at)",
            "CREATE INDEX score_claims_player ON score_claims (player_id, seq)",
            // SHA-256 of the records verified replays ended on: where a replay may start.
            "CREATE TABLE verified_states (player_id BIGINT NOT NULL REFERENCES players(id) ON "
            "DELETE CASCADE, record_hash TEXT NOT NULL, verified_at BIGINT NOT NULL, PRIMARY KEY "
            "(player_id, record_hash))",
        },
        {
            // The latest local time (the game's ticks) the replay that ended on a verified
            // record read: the next replay from that record starts no earlier. 0 for the
            // records verified before it was kept.
            "ALTER TABLE verified_states ADD COLUMN clock_ticks BIGINT NOT NULL DEFAULT 0",
        },
    };
    return versions;
}

}  // namespace

std::int64_t SchemaMigrations::Latest() { return static_cast<std::int64_t>(Versions().size()); }

std::int64_t SchemaMigrations::Apply(SqlDatabase& database, std::int64_t nowSeconds) {
    database.LockSchema();
    try {
        database.Execute(
            "CREATE TABLE IF NOT EXISTS schema_migrations (version BIGINT PRIMARY KEY, "
            "applied_at BIGINT NOT NULL)");
        const SqlResult current = database.Execute("SELECT MAX(version) FROM schema_migrations");
        std::int64_t version = 0;
        if (!current.rows.empty())
            if (const auto* v = std::get_if<std::int64_t>(&current.rows[0][0])) version = *v;
        if (version > Latest())
            throw SqlError("the database is at schema version " + std::to_string(version) +
                           ", newer than this server knows (" + std::to_string(Latest()) + ")");
        for (; version < Latest(); ++version) {
            database.Begin();
            try {
                for (const char* statement : Versions()[static_cast<std::size_t>(version)])
                    database.Execute(statement);
                database.Execute(
                    "INSERT INTO schema_migrations (version, applied_at) VALUES (?, ?)",
                    {version + 1, nowSeconds});
                database.Commit();
            } catch (...) {
                database.Rollback();
                throw;
            }
        }
        database.UnlockSchema();
        return version;
    } catch (...) {
        try {
            database.UnlockSchema();
        } catch (const SqlError&) {
        }
        throw;
    }
}
