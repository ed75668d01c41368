// Fills an empty kestrony-server database with a month of play for the load benchmark:
//   kestrony_server_seed --db sqlite:PATH|postgresql://... [--players N]
// and prints how the seeded players' tokens are made.
// The schema is migrated first; a database that already holds players is refused.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "LeaderboardSeed.h"
#include "server/DatabaseUrl.h"
#include "server/SchemaMigrations.h"
#include "server/SqlDatabase.h"

int main(int argc, char** argv) {
    std::string url;
    long long players = 100000;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string flag = argv[i];
        if (flag == "--db") {
            url = argv[i + 1];
        } else if (flag == "--players") {
            players = std::atoll(argv[i + 1]);
        } else {
            std::fprintf(stderr, "kestrony_server_seed: unknown option '%s'\n", flag.c_str());
            return 2;
        }
    }
    if (url.empty() || players < 1 || players > 10000000) {
        std::fprintf(stderr,
                     "usage: kestrony_server_seed --db sqlite:PATH|postgresql://... "
                     "[--players 1..10000000]\n");
        return 2;
    }
    try {
        const auto now = std::chrono::duration_cast<std::chrono::seconds>(
                             std::chrono::system_clock::now().time_since_epoch())
                             .count();
        std::unique_ptr<SqlDatabase> database = DatabaseUrl::Open(url);
        SchemaMigrations::Apply(*database, now);
        const SqlResult existing = database->Execute("SELECT COUNT(*) FROM players", {});
        if (std::get<std::int64_t>(existing.rows.at(0).at(0)) != 0) {
            std::fprintf(stderr, "kestrony_server_seed: the database already has players\n");
            return 1;
        }
        LeaderboardSeed::Fill(*database, players, now);
        database->Execute(database->Kind() == "sqlite" ? "ANALYZE" : "VACUUM ANALYZE", {});
        std::printf("kestrony_server_seed: %lld players with a month of scores\n", players);
        // What a load generator needs to sign requests in as any of them.
        std::printf("token of player N: %lld+N, a dot, %s\n",
                    static_cast<long long>(std::stoll(LeaderboardSeed::TokenOf(0))),
                    LeaderboardSeed::kSecret);
    } catch (const SqlError& e) {
        std::fprintf(stderr, "kestrony_server_seed: %s\n", e.what());
        return 1;
    }
    return 0;
}
