// The leaderboard's queries timed straight on the store, on a board of 100,000 players with a
// month of scores: the top 100, and a signed-in player's rank with the five around it at the
// top, the middle and the end of the board. On SQLite always, and on PostgreSQL when
// KESTRONY_BENCH_POSTGRES names one (a libpq URL; the benchmark works in a schema of its own
// and drops it).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "LeaderboardSeed.h"
#include "server/GameStore.h"
#include "server/PostgresDatabase.h"
#include "server/SchemaMigrations.h"
#include "server/SqliteDatabase.h"

namespace {

constexpr std::int64_t kPlayers = 100000;
// Fixed rather than read from the clock, so that every run seeds the same rows and the running
// week is always cut at the same point.
constexpr std::int64_t kNow = 1798761600;  // Friday 2027-01-01 00:00 UTC

// One seeded store per engine, made on first use and kept for every benchmark.
class SeededStore {
  public:
    // Both statics are built on the first call, whichever kind is asked for, so that call also
    // seeds PostgreSQL when its URL is set. The result is null for PostgreSQL without a URL.
    static GameStore* Get(const std::string& kind) {
        static SeededStore sqlite("sqlite");
        static SeededStore postgres("postgresql");
        return kind == "sqlite" ? sqlite._store.get() : postgres._store.get();
    }
    // A second connection to the seeded data, for SQL that GameStore is not asked to run. Get
    // comes first so that the data exists; it also means these statics are built after the stores
    // and destroyed before them, closing the probes before the file or schema is removed. Callers
    // must have seen a non-null Get for the same kind.
    static SqlDatabase* Probe(const std::string& kind) {
        Get(kind);
        static std::unique_ptr<SqlDatabase> sqlite, postgres;
        std::unique_ptr<SqlDatabase>& probe = kind == "sqlite" ? sqlite : postgres;
        if (!probe) probe = Connect(kind);
        return probe.get();
    }
    ~SeededStore() {
        // The store goes first, so that it no longer uses the database when the file or schema is
        // removed.
        _store.reset();
        std::error_code error;
        if (!_file.empty())
            for (const char* suffix : {"", "-wal", "-shm"})
                std::filesystem::remove(_file + suffix, error);
        if (!_schema.empty()) {
            // An exception leaving a destructor would end the program, so a failed drop is
            // swallowed and the schema stays behind.
            try {
                PostgresDatabase(PostgresUrl()).Execute("DROP SCHEMA " + _schema + " CASCADE", {});
            } catch (const SqlError&) {
            }
        }
    }

  private:
    static std::string PostgresUrl() {
        const char* url = std::getenv("KESTRONY_BENCH_POSTGRES");
        return url ? url : "";
    }
    // The process id keeps simultaneous runs apart, and the name stays the same within one run, so
    // Connect reaches the same file each time.
    static std::string File() {
        return (std::filesystem::temp_directory_path() /
                ("kestrony-bench-" + std::to_string(getpid()) + ".db"))
            .string();
    }
    // Only letters and digits, so the name can be joined into SQL and into the URL without
    // quoting.
    static std::string Schema() { return "bench" + std::to_string(getpid()); }
    static std::unique_ptr<SqlDatabase> Connect(const std::string& kind) {
        if (kind == "sqlite") return std::make_unique<SqliteDatabase>(File());
        const std::string url = PostgresUrl();
        // The search path makes unqualified table names resolve in the benchmark's schema. %3D is
        // an encoded equals sign: for process 4242 the option reads -csearch_path=bench4242. It is
        // joined with & when the URL already has a query part.
        return std::make_unique<PostgresDatabase>(url +
                                                  (url.find('?') == std::string::npos ? "?" : "&") +
                                                  "options=-csearch_path%3D" + Schema());
    }
    explicit SeededStore(const std::string& kind) {
        if (kind == "sqlite") {
            _file = File();
        } else {
            // Leaves _store null, which the benchmarks report as skipped, and _schema empty, so
            // the destructor drops nothing.
            if (PostgresUrl().empty()) return;
            _schema = Schema();
            // Created over a plain connection before Connect, whose search path only names the
            // schema and does not create it.
            PostgresDatabase(PostgresUrl()).Execute("CREATE SCHEMA " + _schema, {});
        }
        std::unique_ptr<SqlDatabase> database = Connect(kind);
        SchemaMigrations::Apply(*database, kNow);
        // Needs the tables the migration has just made, and must come before the statistics below,
        // which describe the filled tables.
        LeaderboardSeed::Fill(*database, kPlayers, kNow);
        // Planner statistics, and PostgreSQL's visibility map for index-only scans.
        database->Execute(kind == "sqlite" ? "ANALYZE" : "VACUUM ANALYZE", {});
        _store = std::make_unique<GameStore>(std::move(database));
    }

    std::string _file;
    std::string _schema;
    std::unique_ptr<GameStore> _store;
};

// The player at `fraction` of the all-time board (0: the leader, 1: the last), found on a
// connection of its own.
std::int64_t PlayerAt(const std::string& kind, const std::string& board, double fraction) {
    // The ordering breaks ties down to the player id, so each offset names exactly one player.
    // With 100,000 players, 0.5 gives offset 49999 (49999.5 cut down) and 1.0 gives 99999, the
    // last row.
    SqlDatabase& probe = *SeededStore::Probe(kind);
    const SqlResult row = probe.Execute(
        "SELECT player_id FROM scores WHERE board = ? AND week = ? ORDER BY value DESC, "
        "reached_at ASC, player_id ASC LIMIT 1 OFFSET ?",
        {board, GameStore::kAllTime, static_cast<std::int64_t>(fraction * (kPlayers - 1))});
    return std::get<std::int64_t>(row.rows.at(0).at(0));
}

void BM_Top100(benchmark::State& state, const char* kind, const char* board) {
    // The first call seeds the stores; it stands before the loop, so that work is not timed.
    GameStore* store = SeededStore::Get(kind);
    if (!store) return state.SkipWithError("KESTRONY_BENCH_POSTGRES is not set");
    for (auto _ : state) {
        const GameStore::Board found = store->Leaderboard(board, GameStore::kAllTime, 100, {});
        benchmark::DoNotOptimize(found.top.data());
    }
}

void BM_RankAndAround(benchmark::State& state, const char* kind, const char* board,
                      double fraction) {
    GameStore* store = SeededStore::Get(kind);
    if (!store) return state.SkipWithError("KESTRONY_BENCH_POSTGRES is not set");
    // Looked up before the loop, since skipping up to 99,999 rows would otherwise swamp the query
    // being measured.
    const std::int64_t player = PlayerAt(kind, board, fraction);
    for (auto _ : state) {
        // Asks for a top of one entry only, so that the time goes mainly to the rank and the
        // neighbours.
        const GameStore::Board found = store->Leaderboard(board, GameStore::kAllTime, 1, player);
        if (!found.player) return state.SkipWithError("the player has no entry");
        benchmark::DoNotOptimize(found.around.data());
    }
}

}  // namespace

// The argument serves twice: pasted into the benchmark's name, and as the string that SeededStore
// compares with "sqlite". The last registration has no semicolon; the line using the macro
// supplies it.
#define KESTRONY_BOARD_BENCHMARKS(kind)                                                     \
    BENCHMARK_CAPTURE(BM_Top100, kind##_best_level, #kind, "best_level")                    \
        ->Unit(benchmark::kMillisecond);                                                    \
    BENCHMARK_CAPTURE(BM_RankAndAround, kind##_best_level_first, #kind, "best_level", 0.0)  \
        ->Unit(benchmark::kMillisecond);                                                    \
    BENCHMARK_CAPTURE(BM_RankAndAround, kind##_best_level_middle, #kind, "best_level", 0.5) \
        ->Unit(benchmark::kMillisecond);                                                    \
    BENCHMARK_CAPTURE(BM_RankAndAround, kind##_best_level_last, #kind, "best_level", 1.0)   \
        ->Unit(benchmark::kMillisecond);                                                    \
    BENCHMARK_CAPTURE(BM_RankAndAround, kind##_survival_middle, #kind, "survival", 0.5)     \
        ->Unit(benchmark::kMillisecond);                                                    \
    BENCHMARK_CAPTURE(BM_RankAndAround, kind##_survival_last, #kind, "survival", 1.0)       \
        ->Unit(benchmark::kMillisecond)

KESTRONY_BOARD_BENCHMARKS(sqlite);
// Registered even without a PostgreSQL URL; each of these then reports itself as skipped.
KESTRONY_BOARD_BENCHMARKS(postgresql);

BENCHMARK_MAIN();
