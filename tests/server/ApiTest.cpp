// The /v1 API's main paths, on each database.
#include "data/DataGame.h"
#include "data/DataGameXml.h"
#include "server/ServerFixture.h"
#include "services/LocalGameServices.h"

using nlohmann::json;

namespace {

// Goes through the game's own XML writer, so equal levels give equal text and tests can compare
// whole records as strings.
std::string RecordAtLevel(int level) {
    DataGame record;
    record.CurrentLevel = level;
    record.Coin = 1234;
    return DataGameXml::ToText(record);
}

// `base` is the version the device last saw, with 0 for a player who has no stored record yet.
std::string PutBody(std::int64_t base, const std::string& xml) {
    return json{{"base_version", base}, {"record", xml}}.dump();
}

}  // namespace

// Runs each ServerTest case once per database; the lambda puts the database's name into the test
// name, and GetParam() returns the same string.
INSTANTIATE_TEST_SUITE_P(Databases, ServerTest, ::testing::Values("sqlite", "postgresql"),
                         [](const auto& info) { return info.param; });

TEST_P(ServerTest, HealthNamesTheDatabaseAndSchema) {
    const ApiResponse response = Call("GET", "/v1/health");
    ASSERT_EQ(response.status, 200);
    EXPECT_EQ(Body(response)["database"], GetParam());
    EXPECT_EQ(Body(response)["schema_version"], SchemaMigrations::Latest());
}

TEST_P(ServerTest, SignInGivesATokenThatOnlyItsPlayerUses) {
    const ApiResponse created = Call("POST", "/v1/players");
    ASSERT_EQ(created.status, 201);
    const json body = Body(created);
    const std::string token = body["token"];
    const ApiResponse me = Call("GET", "/v1/players/me", token);
    ASSERT_EQ(me.status, 200);
    EXPECT_EQ(Body(me)["player_id"], body["player_id"]);
    // The token is handed out when the player is created and is not repeated when the player is
    // looked up.
    EXPECT_FALSE(Body(me).contains("token"));
    const ApiResponse other = Call("GET", "/v1/players/me", SignIn());
    EXPECT_NE(Body(other)["player_id"], body["player_id"]);
    // Kept only as a digest: the database holds no token's secret.
    const std::string secret = token.substr(token.find('.') + 1);
    TestDatabase& db = *database;
    auto connection = db.Connect();
    const SqlResult rows = connection->Execute("SELECT secret_hash FROM tokens", {});
    // Two sign-ins happened above, the explicit POST and the SignIn() for the other player, so
    // exactly two token rows are expected.
    ASSERT_EQ(rows.rows.size(), 2u);
    for (const auto& row : rows.rows) EXPECT_NE(std::get<std::string>(row[0]), secret);
}

TEST_P(ServerTest, DisplayNameIsCheckedAndShown) {
    const std::string token = SignIn();
    EXPECT_EQ(Call("PUT", "/v1/players/me/name", token, R"({"name":"Zoë Ace_1"})").status, 200);
    EXPECT_EQ(Body(Call("GET", "/v1/players/me", token))["name"], "Zoë Ace_1");
    // A refused name must leave the earlier one in place, which the next line reads back.
    EXPECT_EQ(Call("PUT", "/v1/players/me/name", token, R"({"name":"<b>x</b>"})").status, 400);
    EXPECT_EQ(Body(Call("GET", "/v1/players/me", token))["name"], "Zoë Ace_1");
    // Words of SQL are only a name: bound, never part of a statement.
    EXPECT_EQ(Call("PUT", "/v1/players/me/name", token, R"({"name":"DROP TABLE players"})").status,
              200);
    EXPECT_EQ(Body(Call("GET", "/v1/players/me", token))["name"], "DROP TABLE players");
}

TEST_P(ServerTest, LinkCodeGivesASecondDeviceTheSamePlayerOnce) {
    const std::string first = SignIn();
    const ApiResponse code = Call("POST", "/v1/players/me/link-code", first);
    ASSERT_EQ(code.status, 201);
    const std::string text = Body(code)["code"];
    EXPECT_EQ(text.size(), 8u);
    EXPECT_EQ(Body(code)["expires_in"], 600);
    // The code is sent in lower case to show that typing it in either case works. The cast to
    // unsigned char is needed because tolower is undefined for negative values.
    std::string lower = text;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // The token is empty because the second device has none yet; the code alone identifies the
    // player.
    const ApiResponse linked =
        Call("POST", "/v1/players/link", "", json{{"code", lower}}.dump(), "10.0.0.2");
    ASSERT_EQ(linked.status, 200) << linked.body;
    const std::string second = Body(linked)["token"];
    // Linking issues a new token rather than sharing the first, so each device can later sign out
    // by itself.
    EXPECT_NE(second, first);
    EXPECT_EQ(Body(Call("GET", "/v1/players/me", second))["player_id"],
              Body(Call("GET", "/v1/players/me", first))["player_id"]);
    // Used up.
    EXPECT_EQ(Call("POST", "/v1/players/link", "", json{{"code", text}}.dump()).status, 404);
}

TEST_P(ServerTest, SigningOutEndsOnlyThatDevicesToken) {
    const std::string first = SignIn();
    const std::string code = Body(Call("POST", "/v1/players/me/link-code", first))["code"];
    const std::string second =
        Body(Call("POST", "/v1/players/link", "", json{{"code", code}}.dump()))["token"];
    EXPECT_EQ(Call("DELETE", "/v1/players/me/token", first).status, 204);
    EXPECT_EQ(Call("GET", "/v1/players/me", first).status, 401);
    // A second sign-out gets 401, not 204, because the token no longer identifies anyone.
    EXPECT_EQ(Call("DELETE", "/v1/players/me/token", first).status, 401);
    EXPECT_EQ(Call("GET", "/v1/players/me", second).status, 200);
}

TEST_P(ServerTest, LinkCodeExpiresAfterTenMinutesAndANewOneReplacesTheOld) {
    const std::string token = SignIn();
    const std::string old = Body(Call("POST", "/v1/players/me/link-code", token))["code"];
    const std::string code = Body(Call("POST", "/v1/players/me/link-code", token))["code"];
    // The clock has not moved yet, so this refusal comes from the replacement and not from expiry.
    EXPECT_EQ(Call("POST", "/v1/players/link", "", json{{"code", old}}.dump()).status, 404);
    // Moves the fixture's millisecond clock by exactly 600 s: a code is already dead at the
    // ten-minute mark, not just after it.
    nowMs += 600 * 1000;
    EXPECT_EQ(Call("POST", "/v1/players/link", "", json{{"code", code}}.dump()).status, 404);
}

TEST_P(ServerTest, RecordPutNamesItsBaseVersion) {
    const std::string token = SignIn();
    // A player without a stored record gets 404, not an empty record; the first PUT therefore
    // starts from base 0 and creates version 1.
    EXPECT_EQ(Call("GET", "/v1/players/me/record", token).status, 404);
    const std::string level3 = RecordAtLevel(3);
    ApiResponse put = Call("PUT", "/v1/players/me/record", token, PutBody(0, level3));
    ASSERT_EQ(put.status, 200) << put.body;
    EXPECT_EQ(Body(put)["version"], 1);
    put = Call("PUT", "/v1/players/me/record", token, PutBody(1, RecordAtLevel(4)));
    EXPECT_EQ(Body(put)["version"], 2);
    // A device that saw only version 1 (or none) is told the version it must start from.
    for (int stale : {0, 1, 7}) {
        // 0 and 1 lie behind the stored version 2 and 7 lies ahead of it: the base must match
        // exactly, and being higher is no better than being lower.
        put = Call("PUT", "/v1/players/me/record", token, PutBody(stale, level3));
        EXPECT_EQ(put.status, 409) << stale;
        EXPECT_EQ(Body(put)["version"], 2);
    }
    const ApiResponse got = Call("GET", "/v1/players/me/record", token);
    ASSERT_EQ(got.status, 200);
    EXPECT_EQ(Body(got)["version"], 2);
    // Level 4 is still there, so none of the three refused PUTs overwrote the record with level 3.
    EXPECT_EQ(Body(got)["record"], RecordAtLevel(4));
    // Another player's record is its own.
    EXPECT_EQ(Call("GET", "/v1/players/me/record", SignIn()).status, 404);
}

TEST_P(ServerTest, TwoServersOnOneDatabaseAcceptOnePutPerVersion) {
    // A second store on its own connection plays the part of another server process, so the
    // version check has to hold in the database and not in one store's memory.
    GameStore second(database->Connect());
    const std::string token = SignIn();
    const std::int64_t player = *store->Authenticate(token);
    bool firstStored = false;
    bool secondStored = false;
    store->PutRecord(player, 0, RecordAtLevel(1), 1, firstStored);
    // Both writers start from version 0. The first has already made version 1, so this one stores
    // nothing and clears its flag; the retry from base 1 succeeds and returns 2.
    second.PutRecord(player, 0, RecordAtLevel(2), 1, secondStored);
    EXPECT_TRUE(firstStored);
    EXPECT_FALSE(secondStored);
    EXPECT_EQ(second.PutRecord(player, 1, RecordAtLevel(2), 2, secondStored), 2);
    EXPECT_TRUE(secondStored);
    // Read through the first store, which must see what the second one wrote.
    EXPECT_EQ(store->FindRecord(player)->xml, RecordAtLevel(2));
}

TEST_P(ServerTest, LeaderboardRanksPlayersAndShowsTheFiveAroundMe) {
    std::vector<std::string> tokens;
    for (int i = 0; i < 12; ++i) {
        tokens.push_back(SignIn("10.3.0." + std::to_string(i)));
        const json name = {{"name", "P" + std::to_string(i)}};
        Call("PUT", "/v1/players/me/name", tokens.back(), name.dump());
        // Gives every score its own time, because equal values are ranked by who reached them
        // first.
        nowMs += 1000;
        // Values 110, 100, ... 10 with a tie at 60 (player 5 first, then 11).
        const int value = i == 11 ? 60 : 110 - 10 * i;
        Rank(tokens.back(), "best_level", value);
    }
    // A lower value keeps the best.
    Rank(tokens[0], "best_level", 3);

    const json top = Body(Call("GET", "/v1/leaderboards/best_level?limit=3"));
    ASSERT_EQ(top["entries"].size(), 3u);
    // The whole object is compared, so an entry on the public board has exactly these three fields
    // and no player id.
    EXPECT_EQ(top["entries"][0], (json{{"rank", 1}, {"name", "P0"}, {"value", 110}}));
    EXPECT_EQ(top["entries"][2]["rank"], 3);
    // Called without a token, so there is no player of one's own to report.
    EXPECT_FALSE(top.contains("player"));

    // The limit of 1 shortens only the top list; the window around the player still has five
    // entries.
    const json mine = Body(Call("GET", "/v1/leaderboards/best_level?limit=1", tokens[11]));
    EXPECT_EQ(mine["player"]["rank"], 7);  // behind the earlier 60
    EXPECT_EQ(mine["player"]["me"], true);
    ASSERT_EQ(mine["around"].size(), 5u);
    std::vector<std::string> names;
    for (const auto& entry : mine["around"]) names.push_back(entry["name"]);
    // In order the values are 110, 100, 90, 80, 70, 60, 60, 50, 40 and so on. P11 has the second
    // 60 and so rank 7, with two neighbours on each side.
    EXPECT_EQ(names, (std::vector<std::string>{"P4", "P5", "P11", "P6", "P7"}));
    // The first player sees itself at the top of its window.
    const json first = Body(Call("GET", "/v1/leaderboards/best_level", tokens[0]));
    EXPECT_EQ(first["around"][0]["rank"], 1);
    // Nobody ranks above the first player, so the window is filled from below to keep five entries
    // instead of shrinking to three.
    EXPECT_EQ(first["around"].size(), 5u);
    // Without a limit the top list stops at ten, although twelve players have scores.
    EXPECT_EQ(first["entries"].size(), 10u);
}

TEST_P(ServerTest, WeeklyBoardStartsAgainOnMonday) {
    const std::string a = SignIn();
    const std::string b = SignIn();
    Rank(a, "survival", 900);
    // Relies on the fixture's clock starting on a Friday. The 900 is only three days old
    // afterwards, so its absence below shows that the board follows calendar weeks and not the
    // last seven days.
    nowMs += 3 * 86400 * 1000LL;  // Friday to Monday
    Rank(b, "survival", 100);
    const json week = Body(Call("GET", "/v1/leaderboards/survival?period=week"));
    ASSERT_EQ(week["entries"].size(), 1u);
    EXPECT_EQ(week["entries"][0]["value"], 100);
    const json all = Body(Call("GET", "/v1/leaderboards/survival?period=all"));
    ASSERT_EQ(all["entries"].size(), 2u);
    EXPECT_EQ(all["entries"][0]["value"], 900);
    // Boards are apart.
    EXPECT_TRUE(Body(Call("GET", "/v1/leaderboards/best_level"))["entries"].empty());
}

TEST_P(ServerTest, AchievementsKeepTheHighestProgress) {
    const std::string token = SignIn();
    const auto report = [&](const char* body) {
        return Call("POST", "/v1/players/me/achievements", token, body);
    };
    EXPECT_EQ(Body(report(R"({"id":"reach_level_5","progress":40})"))["progress"], 40);
    EXPECT_EQ(Body(report(R"({"id":"reach_level_5","progress":100})"))["unlocked"], true);
    // The answer carries the stored progress, not the reported one: after 100, a report of 10
    // still returns 100.
    EXPECT_EQ(Body(report(R"({"id":"reach_level_5","progress":10})"))["progress"], 100);
    EXPECT_EQ(report(R"({"id":"made_up","progress":100})").status, 404);
    const json list = Body(Call("GET", "/v1/players/me/achievements", token))["achievements"];
    // The list covers the game's whole achievement table, including those never reported, so the
    // two have to stay in step.
    ASSERT_EQ(list.size(), std::size(LocalGameServices::kAchievements));
    for (const auto& item : list) {
        EXPECT_EQ(item["unlocked"], item["id"] == "reach_level_5") << item;
        // For a locked achievement the time is left out altogether rather than sent as null or
        // zero.
        EXPECT_EQ(item.contains("unlocked_at"), item["id"] == "reach_level_5");
    }
}

TEST_P(ServerTest, DeletingMyDataRemovesEverythingAndTheToken) {
    const std::string token = SignIn();
    // A second player with a score and a token shows that the deletion touches one player only.
    const std::string keep = SignIn();
    Call("PUT", "/v1/players/me/record", token, PutBody(0, RecordAtLevel(2)));
    Rank(token, "best_level", 5);
    Rank(keep, "best_level", 4);
    Call("POST", "/v1/players/me/achievements", token, R"({"id":"clear_level_1","progress":100})");
    Call("POST", "/v1/players/me/link-code", token);
    EXPECT_EQ(Call("DELETE", "/v1/players/me", token).status, 204);
    EXPECT_EQ(Call("GET", "/v1/players/me", token).status, 401);
    const json board = Body(Call("GET", "/v1/leaderboards/best_level"));
    ASSERT_EQ(board["entries"].size(), 1u);
    EXPECT_EQ(board["entries"][0]["value"], 4);
    auto connection = database->Connect();
    for (const char* table :
         {"tokens", "link_codes", "records", "achievements", "score_claims", "verified_states"}) {
        const SqlResult rows =
            connection->Execute(std::string("SELECT COUNT(*) FROM ") + table, {});
        // Only the other player's token is left; that player has no rows in the remaining tables.
        // The std::string makes this compare text, as two char pointers would compare addresses.
        EXPECT_EQ(std::get<std::int64_t>(rows.rows[0][0]), table == std::string("tokens") ? 1 : 0)
            << table;
    }
}

TEST_P(ServerTest, MigrationsRunOnceAndANewerSchemaIsRefused) {
    auto connection = database->Connect();
    // The fixture's database is already at the latest schema, so this call must add nothing: the
    // table still holds one row per version, as many as the latest version number.
    EXPECT_EQ(SchemaMigrations::Apply(*connection, 5), SchemaMigrations::Latest());
    EXPECT_EQ(std::get<std::int64_t>(
                  connection->Execute("SELECT COUNT(*) FROM schema_migrations", {}).rows[0][0]),
              SchemaMigrations::Latest());
    // Marks the database as one version ahead of what this code knows, and Apply must then throw
    // instead of carrying on.
    connection->Execute("INSERT INTO schema_migrations (version, applied_at) VALUES (?, 0)",
                        {SchemaMigrations::Latest() + 1});
    EXPECT_THROW(SchemaMigrations::Apply(*connection, 5), SqlError);
}
