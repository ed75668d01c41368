// A player's rank and neighbours on a board, checked against the board's own order at every
// place: values across the bands' edges, ties on the value and on the time, scores raised
// into another band, and a player deleted.
#include <algorithm>
#include <map>
#include <thread>
#include <tuple>

#include "server/ScoreBands.h"
#include "server/ServerFixture.h"

using nlohmann::json;

namespace {

struct Kept {
    std::int64_t value;
    std::int64_t reachedMs;
    std::int64_t id;
};

}  // namespace

TEST_P(ServerTest, RanksAndNeighboursFollowTheBoardsOrderEverywhere) {
    ServerLimits limits;
    limits.addressBurst = 1e6;
    limits.signInBurst = 1e6;
    limits.playerBurst = 1e6;
    MakeApi(limits);
    const std::int64_t values[] = {0,    5,    5,     999,        1000,   1000,   1099,
                                   1100, 9999, 10000, 99999,      100000, 123456, 5,
                                   999,  1000, 2000,  2147483647, 1099,   10000};
    std::map<std::string, Kept> kept;  // by token
    std::vector<std::string> tokens;
    for (std::size_t i = 0; i < std::size(values); ++i) {
        const std::string token = SignIn();
        const std::int64_t id = Body(Call("GET", "/v1/players/me", token))["player_id"];
        // Pairs report within the same second: their tie is broken by the player id.
        if (i % 2 == 0) nowMs += 1000;
        Rank(token, "survival", values[i]);
        kept[token] = {values[i], nowMs / 1000, id};
        tokens.push_back(token);
    }
    // Raised within a band, into another band, and a lower report that changes nothing.
    const auto report = [&](std::size_t which, std::int64_t value) {
        nowMs += 1000;
        Rank(tokens[which], "survival", value);
        Kept& k = kept[tokens[which]];
        if (value > k.value) k = {value, nowMs / 1000, k.id};
    };
    report(0, 1000);
    report(4, 1050);
    report(7, 2147483647);
    report(12, 7);
    ASSERT_EQ(Call("DELETE", "/v1/players/me", tokens[5]).status, 204);
    kept.erase(tokens[5]);

    std::vector<Kept> order;
    for (const auto& [token, k] : kept) order.push_back(k);
    std::sort(order.begin(), order.end(), [](const Kept& a, const Kept& b) {
        return std::make_tuple(-a.value, a.reachedMs, a.id) <
               std::make_tuple(-b.value, b.reachedMs, b.id);
    });
    for (const auto& [token, k] : kept) {
        const json board = Body(Call("GET", "/v1/leaderboards/survival?limit=1", token));
        const auto place = static_cast<std::size_t>(
            std::find_if(order.begin(), order.end(), [&](const Kept& o) { return o.id == k.id; }) -
            order.begin());
        ASSERT_EQ(board["player"]["rank"], place + 1) << "value " << k.value;
        const std::size_t first = place < 2 ? 0 : place - 2;
        const std::size_t last = std::min(order.size(), first + 5);
        ASSERT_EQ(board["around"].size(), last - first) << "value " << k.value;
        for (std::size_t i = first; i < last; ++i) {
            EXPECT_EQ(board["around"][i - first]["rank"], i + 1);
            EXPECT_EQ(board["around"][i - first]["value"], order[i].value);
            EXPECT_EQ(board["around"][i - first]["name"],
                      "Player " + std::to_string(order[i].id % 100000));
        }
    }
    // The counts kept as scores came and went are the counts of the scores there are.
    auto connection = database->Connect();
    const auto rows = [&](const std::string& sql) {
        return connection->Execute(sql + " ORDER BY 1, 2, 3", {}).rows;
    };
    EXPECT_EQ(
        rows("SELECT week, band, players FROM score_bands WHERE players <> 0"),
        rows("SELECT week, " + ScoreBands::Sql("value") + ", COUNT(*) FROM scores GROUP BY 1, 2"));
}

TEST(ScoreBands, BandsRiseWithTheValueAndEndWhereTheNextBegins) {
    const std::int64_t edges[] = {0,      1,      998,       999,        1000,
                                  1009,   1010,   9999,      10000,      99999,
                                  100000, 123456, 999999999, 1000000000, 2147483647};
    for (const std::int64_t value : edges) {
        const std::int64_t high = ScoreBands::HighestInBand(value);
        EXPECT_GE(high, value);
        EXPECT_EQ(ScoreBands::BandOf(high), ScoreBands::BandOf(value)) << value;
        EXPECT_GT(ScoreBands::BandOf(high + 1), ScoreBands::BandOf(value)) << value;
        if (value > 0) {
            EXPECT_LE(ScoreBands::BandOf(value - 1), ScoreBands::BandOf(value));
        }
    }
}

// Several connections of one process reporting for the same players at once: every report is
// counted once in its band, and none waits forever on another's rows.
TEST_P(ServerTest, BandCountsStayExactUnderReportsSideBySide) {
    std::vector<std::unique_ptr<SqlDatabase>> connections;
    for (int i = 0; i < 4; ++i) connections.push_back(database->Connect());
    GameStore pooled(std::move(connections));
    std::vector<std::int64_t> players;
    for (int i = 0; i < 3; ++i) players.push_back(pooled.CreatePlayer(0).playerId);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < 40; ++i) {
                // Rising values that cross bands, from every thread in a different order.
                const std::int64_t value = 990 + 7 * i + t;
                pooled.ReportScore(players[static_cast<std::size_t>((i + t) % 3)], "survival",
                                   value, 100 + i % 2, i);
            }
        });
    for (auto& thread : threads) thread.join();
    auto connection = database->Connect();
    const auto rows = [&](const std::string& sql) {
        return connection->Execute(sql + " ORDER BY 1, 2", {}).rows;
    };
    EXPECT_EQ(
        rows("SELECT week, band, players FROM score_bands WHERE players <> 0"),
        rows("SELECT week, " + ScoreBands::Sql("value") + ", COUNT(*) FROM scores GROUP BY 1, 2"));
}
