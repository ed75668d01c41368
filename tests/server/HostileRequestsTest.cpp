// Requests an attacker or a broken client sends: each is refused with its status, changes
// nothing, and no answer carries a token or a record that is not the caller's.
#include <atomic>
#include <thread>

#include "data/DataGame.h"
#include "data/DataGameXml.h"
#include "server/ServerFixture.h"

using nlohmann::json;

namespace {

// One row of the table: the request to send and the status it must get. The test turns `token`
// into an Authorization header, so a row names a kind of token and not its text, which is known
// only once the players have signed in.
struct Hostile {
    const char* what;
    const char* method;
    // May end in a query, which the test cuts off at the '?' because ApiRequest holds path and
    // query apart.
    std::string path;
    // None sends an empty header, Mine the caller's own token, and NotBearer a real token under
    // the wrong scheme. Forged and Malformed are built in the test's switch.
    enum class Token { None, Mine, Forged, Malformed, NotBearer } token;
    std::string body;
    int status;
};

// Builds the nested brackets of the "deeply nested JSON" row; zero times gives an empty string.
std::string Repeat(const std::string& text, std::size_t times) {
    std::string out;
    for (std::size_t i = 0; i < times; ++i) out += text;
    return out;
}

// The rows are built anew by each call and run in order as the same player. Since each of them
// must be refused, none may depend on what an earlier one stored.
std::vector<Hostile> Table() {
    using T = Hostile::Token;
    // A default record has no coins, so its text holds the tag that is replaced next. Should the
    // tag ever be written differently, `find` would give npos and `replace` would throw, which
    // fails the test loudly instead of sending an undamaged record.
    DataGame record;
    const std::string good = DataGameXml::ToText(record);
    std::string badValue = good;
    badValue.replace(badValue.find("<Coin>0</Coin>"), 14, "<Coin>lots</Coin>");
    // Version 0 is also what the victim's accepted first upload sends. Rows built with this helper
    // are therefore refused for the record they carry and not for a version conflict.
    const auto put = [](const std::string& xml) {
        return json{{"base_version", 0}, {"record", xml}}.dump();
    };
    // The sizes are chosen so that each row meets the limit it is meant for. The nested JSON has
    // 200000 bytes and must get 400, so it has to stay below the body limit. The oversized replay
    // has 4194304 / 3 * 4 + 8 = 5592412 letters, which as base64 stand for 4194309 bytes, just
    // past 4 MiB. Its body still stays under the 6 MiB that the last row exceeds by one byte, so
    // the two 413 answers test two different limits.
    return {
        {"no token", "GET", "/v1/players/me", T::None, "", 401},
        {"forged token", "GET", "/v1/players/me", T::Forged, "", 401},
        {"malformed token", "GET", "/v1/players/me/record", T::Malformed, "", 401},
        {"token not as Bearer", "GET", "/v1/players/me", T::NotBearer, "", 401},
        {"token in the query", "GET", "/v1/players/me?token=x", T::None, "", 401},
        {"forged token on a board", "GET", "/v1/leaderboards/survival", T::Forged, "", 401},
        {"report without token", "POST", "/v1/leaderboards/best_level/scores", T::None,
         R"({"value":5})", 401},
        {"unknown board", "POST", "/v1/leaderboards/coins/scores", T::Mine, R"({"value":5})", 404},
        {"unknown path", "GET", "/v1/players/me/../../etc/passwd", T::Mine, "", 404},
        {"wrong method", "DELETE", "/v1/health", T::None, "", 405},
        {"huge score", "POST", "/v1/leaderboards/survival/scores", T::Mine,
         R"({"value":99999999999999999999})", 400},
        {"score past int32", "POST", "/v1/leaderboards/survival/scores", T::Mine,
         R"({"value":2147483648})", 400},
        {"negative score", "POST", "/v1/leaderboards/survival/scores", T::Mine, R"({"value":-1})",
         400},
        {"level past the game's last", "POST", "/v1/leaderboards/best_level/scores", T::Mine,
         R"({"value":100001})", 400},
        {"name of blank letters", "PUT", "/v1/players/me/name", T::Mine,
         "{\"name\":\"\xe3\x80\x80\xe3\x85\xa4\"}", 400},
        {"level zero", "POST", "/v1/leaderboards/best_level/scores", T::Mine, R"({"value":0})",
         400},
        {"fractional score", "POST", "/v1/leaderboards/survival/scores", T::Mine,
         R"({"value":5.5})", 400},
        {"score as text", "POST", "/v1/leaderboards/survival/scores", T::Mine, R"({"value":"5"})",
         400},
        {"score as true", "POST", "/v1/leaderboards/survival/scores", T::Mine, R"({"value":true})",
         400},
        {"malformed JSON", "POST", "/v1/leaderboards/survival/scores", T::Mine, R"({"value":)",
         400},
        {"JSON not an object", "POST", "/v1/leaderboards/survival/scores", T::Mine, "[5]", 400},
        {"deeply nested JSON", "PUT", "/v1/players/me/name", T::Mine,
         Repeat("[", 100000) + Repeat("]", 100000), 400},
        {"invalid UTF-8 in JSON", "PUT", "/v1/players/me/name", T::Mine,
         "{\"name\":\"a\xff\xfe b\"}", 400},
        {"SQL-looking name", "PUT", "/v1/players/me/name", T::Mine,
         R"({"name":"x'); DROP TABLE players;--"})", 400},
        {"name with a control", "PUT", "/v1/players/me/name", T::Mine, R"({"name":"ab\u0000cd"})",
         400},
        {"name with a bidi override", "PUT", "/v1/players/me/name", T::Mine,
         "{\"name\":\"ab\xe2\x80\xae"
         "cd\"}",
         400},
        {"name too long", "PUT", "/v1/players/me/name", T::Mine,
         json{{"name", std::string(21, 'a')}}.dump(), 400},
        {"name of one letter", "PUT", "/v1/players/me/name", T::Mine, R"({"name":"a"})", 400},
        {"name as a number", "PUT", "/v1/players/me/name", T::Mine, R"({"name":12})", 400},
        {"record not XML", "PUT", "/v1/players/me/record", T::Mine, put("not xml <"), 422},
        {"record of another root", "PUT", "/v1/players/me/record", T::Mine,
         put("<?xml version=\"1.0\"?><Other/>"), 422},
        {"record with a damaged value", "PUT", "/v1/players/me/record", T::Mine, put(badValue),
         422},
        {"record cut short", "PUT", "/v1/players/me/record", T::Mine,
         put(good.substr(0, good.size() / 2)), 422},
        {"record past its size", "PUT", "/v1/players/me/record", T::Mine,
         put(good + std::string(200 * 1024, ' ')), 413},
        {"body past its size", "PUT", "/v1/players/me/record", T::Mine,
         std::string(300 * 1024, ' '), 413},
        {"record without a version", "PUT", "/v1/players/me/record", T::Mine,
         json{{"record", good}}.dump(), 400},
        {"negative base version", "PUT", "/v1/players/me/record", T::Mine,
         json{{"base_version", -1}, {"record", good}}.dump(), 400},
        {"link code of another shape", "POST", "/v1/players/link", T::None,
         R"({"code":"' OR 1=1 --"})", 400},
        {"link code never issued", "POST", "/v1/players/link", T::None, R"({"code":"ABCDEFGH"})",
         404},
        {"board limit too big", "GET", "/v1/leaderboards/best_level?limit=1000000", T::None, "",
         400},
        {"board limit negative", "GET", "/v1/leaderboards/best_level?limit=-1", T::None, "", 400},
        {"board period unknown", "GET", "/v1/leaderboards/best_level?period=ever", T::None, "",
         400},
        {"achievement progress past 100", "POST", "/v1/players/me/achievements", T::Mine,
         R"({"id":"clear_level_1","progress":101})", 400},
        {"replay without token", "POST", "/v1/players/me/replays", T::None,
         R"({"replay":"AAAA","best_level":3})", 401},
        {"replay not base64", "POST", "/v1/players/me/replays", T::Mine,
         R"({"replay":"KRPL<script>","best_level":3})", 400},
        {"replay empty", "POST", "/v1/players/me/replays", T::Mine, R"({"replay":""})", 400},
        {"replay as a number", "POST", "/v1/players/me/replays", T::Mine, R"({"replay":5})", 400},
        {"replay claiming level zero", "POST", "/v1/players/me/replays", T::Mine,
         R"({"replay":"AAAA","best_level":0})", 400},
        {"replay claiming a survival score as text", "POST", "/v1/players/me/replays", T::Mine,
         R"({"replay":"AAAA","survival":"9"})", 400},
        {"replay past its size", "POST", "/v1/players/me/replays", T::Mine,
         json{{"replay", std::string((4u << 20) / 3 * 4 + 8, 'A')}}.dump(), 413},
        {"replay body past its size", "POST", "/v1/players/me/replays", T::Mine,
         std::string((6u << 20) + 1, ' '), 413},
    };
}

}  // namespace

// Two players take part: the victim owns a name, a record and a score, while the other one sends
// the table's requests. Each answer is checked for leaks as it comes, and the state of both
// players is read back at the end, since a refusal with the right status could still have written
// something.
TEST_P(ServerTest, HostileRequestsAreRefusedAndChangeNothing) {
    const std::string victim = SignIn();
    Call("PUT", "/v1/players/me/name", victim, R"({"name":"Victim"})");
    DataGame record;
    // A number that is easy to find again: the loop looks for "777" in every answer to see whether
    // the victim's record got out.
    record.Coin = 777;
    const std::string victimRecord = DataGameXml::ToText(record);
    // Asserted and not just expected, because without a stored record the later leak checks would
    // pass with nothing to leak.
    ASSERT_EQ(Call("PUT", "/v1/players/me/record", victim,
                   json{{"base_version", 0}, {"record", victimRecord}}.dump())
                  .status,
              200);
    Rank(victim, "best_level", 9);
    // A token is an id and a secret joined by a dot. Only the part after the dot is searched for
    // in the answers.
    const std::string victimSecret = victim.substr(victim.find('.') + 1);
    // This player never uploads a record, which is what lets the 404 at the end prove that no
    // refused upload was kept.
    const std::string mine = SignIn();

    // All rows come from one address and the test doesn't move the clock between them. The
    // fixture's limits must leave room for the whole table, or later rows would get 429 in place
    // of their own status.
    for (const Hostile& hostile : Table()) {
        std::string token;
        switch (hostile.token) {
            case Hostile::Token::None:
                break;
            case Hostile::Token::Mine:
                token = mine;
                break;
            // Keeping a real id matters: with an invented one the request could be refused before
            // the secret is ever compared.
            case Hostile::Token::Forged:  // the victim's token id with a guessed secret
                token = victim.substr(0, victim.find('.') + 1) + std::string(64, 'a');
                break;
            case Hostile::Token::Malformed:
                token = "' OR '1'='1";
                break;
            // Leaves `token` empty; the header is put together below from the victim's valid
            // token, so only the word "Basic" is wrong with it.
            case Hostile::Token::NotBearer:
                break;
        }
        ApiRequest request;
        request.method = hostile.method;
        // Without a '?' this is npos, and `substr(0, npos)` keeps the whole path.
        const std::size_t question = hostile.path.find('?');
        request.path = hostile.path.substr(0, question);
        if (question != std::string::npos) {
            // Handles a single pair, which is all the table uses: "limit=-1" becomes the key
            // "limit" and the value "-1". A row with a second pair would need a split at '&'
            // first.
            const std::string pair = hostile.path.substr(question + 1);
            request.query.emplace(pair.substr(0, pair.find('=')), pair.substr(pair.find('=') + 1));
        }
        request.authorization = hostile.token == Hostile::Token::NotBearer
                                    ? "Basic " + victim
                                    : (token.empty() ? "" : "Bearer " + token);
        request.address = "10.0.0.9";
        request.body = hostile.body;
        // Goes straight to the handler with no HTTP in between, so the path with dots arrives just
        // as written and the 413 rows test the handler's own limits.
        const ApiResponse response = api->Handle(request);
        EXPECT_EQ(response.status, hostile.status) << hostile.what << ": " << response.body;
        EXPECT_EQ(response.body.find(victimSecret), std::string::npos) << hostile.what;
        EXPECT_EQ(response.body.find("777"), std::string::npos) << hostile.what;
        // Any body must be a JSON object with a non-empty "error". `parse` throws on other text,
        // which also fails the test, and `value` falls back to "" when the key is missing.
        if (!response.body.empty()) {
            EXPECT_FALSE(json::parse(response.body).value("error", "").empty()) << hostile.what;
        }
    }

    // Nothing changed: the victim's name, record and score, my empty record.
    EXPECT_EQ(Body(Call("GET", "/v1/players/me", victim))["name"], "Victim");
    // Compared as whole text, so a change to any field of the record would show.
    EXPECT_EQ(Body(Call("GET", "/v1/players/me/record", victim))["record"], victimRecord);
    EXPECT_EQ(Call("GET", "/v1/players/me/record", mine).status, 404);
    // One entry with the value 9 means that neither the refused level 0 nor level 100001 was
    // stored. The survival board must be empty, although many rows reported to it.
    const json board = Body(Call("GET", "/v1/leaderboards/best_level"));
    ASSERT_EQ(board["entries"].size(), 1u);
    EXPECT_EQ(board["entries"][0]["value"], 9);
    EXPECT_TRUE(Body(Call("GET", "/v1/leaderboards/survival"))["entries"].empty());
}

// The code is never used before the clock moves 601 seconds, so its age alone must refuse it. The
// status is the same 404 that the table expects for a code never issued.
TEST_P(ServerTest, AnExpiredLinkCodeIsRefusedEvenOnce) {
    const std::string token = SignIn();
    const std::string code = Body(Call("POST", "/v1/players/me/link-code", token))["code"];
    nowMs += 601 * 1000;
    const ApiResponse response = Call("POST", "/v1/players/link", "", json{{"code", code}}.dump());
    EXPECT_EQ(response.status, 404);
    EXPECT_EQ(response.body.find("token"), std::string::npos);
}

// The clock stands still except where `nowMs` is raised, so no allowance comes back by itself and
// the counts are exact.
TEST_P(ServerTest, AFloodFromOneAddressIsLimitedAndOthersGoOn) {
    ServerLimits limits;
    limits.addressBurst = 20;
    limits.addressPerMinute = 60;  // one a second
    limits.signInBurst = 3;
    limits.playerBurst = 1000;
    MakeApi(limits);
    int refused = 0;
    int retryAfter = 0;
    // With a burst of 20, the first 20 of the 100 requests pass and 80 are refused. At 60 a minute
    // the next one is due in a second, hence the retry after 1.
    for (int i = 0; i < 100; ++i) {
        const ApiResponse response = Call("GET", "/v1/health", "", "", "6.6.6.6");
        if (response.status == 429) {
            ++refused;
            retryAfter = response.retryAfterSeconds;
        }
    }
    EXPECT_EQ(refused, 80);
    EXPECT_EQ(retryAfter, 1);
    EXPECT_EQ(Call("GET", "/v1/health", "", "", "7.7.7.7").status, 200);
    // 1000 ms at 60 a minute gives back exactly one request.
    nowMs += 1000;
    EXPECT_EQ(Call("GET", "/v1/health", "", "", "6.6.6.6").status, 200);
    // Sign-ins from one address are held to their own, smaller burst.
    int players = 0;
    // Ten requests fit in the address burst of 20, so the refusals after the third can only come
    // from the sign-in burst.
    for (int i = 0; i < 10; ++i)
        players += Call("POST", "/v1/players", "", "", "8.8.8.8").status == 201;
    EXPECT_EQ(players, 3);
    // One IPv6 network is one address, however many of its addresses it uses; IPv4 written
    // as IPv6 is the IPv4 address.
    players = 0;
    // These ten addresses differ only in their last group and share one allowance.
    for (int i = 0; i < 10; ++i)
        players +=
            Call("POST", "/v1/players", "", "", "2001:db8:1:2::" + std::to_string(i + 1)).status ==
            201;
    EXPECT_EQ(players, 3);
    // The fourth group differs here, 3 instead of 2, which makes it another network with an
    // allowance of its own.
    EXPECT_EQ(Call("POST", "/v1/players", "", "", "2001:db8:1:3::1").status, 201);
    EXPECT_EQ(Call("POST", "/v1/players", "", "", "::ffff:8.8.8.8").status, 429);
}

// Each request comes from a new address, so no address limit can be what stops them. With the
// clock still, the burst of 10 lets 10 of the 30 through, and a second player is not held back by
// the first one's spending.
TEST_P(ServerTest, OnePlayerIsLimitedOverEveryAddress) {
    ServerLimits limits;
    limits.playerBurst = 10;
    limits.playerPerMinute = 1;
    MakeApi(limits);
    const std::string token = SignIn();
    int allowed = 0;
    for (int i = 0; i < 30; ++i)
        allowed +=
            Call("GET", "/v1/players/me", token, "", "10.1.0." + std::to_string(i)).status == 200;
    EXPECT_EQ(allowed, 10);
    EXPECT_EQ(Call("GET", "/v1/players/me", SignIn("10.2.0.1"), "", "10.2.0.1").status, 200);
}

// Two server processes on one database: each has its own connection and handler, as
// kestrony-server processes behind one proxy do.
TEST_P(ServerTest, TheLimitsHoldOverEveryProcessOnTheDatabase) {
    // Both handlers must get the same limits and the same clock, as they work on the same stored
    // allowances.
    ServerLimits limits;
    limits.addressBurst = 40;
    limits.addressPerMinute = 60;
    limits.playerBurst = 6;
    limits.playerPerMinute = 1;
    MakeApi(limits);
    // A second store with its own connection, so the two handlers share nothing but the database
    // and the clock.
    GameStore otherStore(database->Connect());
    ApiHandler other(otherStore, limits, [this] { return nowMs; });
    ApiRequest health;
    health.method = "GET";
    health.path = "/v1/health";
    health.address = "6.6.6.6";
    // Racing requests on both processes spend the one allowance exactly once.
    std::atomic<int> allowed{0};
    // Four threads, two on each handler, send 100 requests against a burst of 40. If two of them
    // could read the same remaining count before either wrote it back, more than 40 would pass.
    // The clock is moved only after the join, because the handlers read it while the threads run.
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&, t] {
            ApiHandler& handler = t % 2 ? other : *api;
            for (int i = 0; i < 25; ++i) allowed += handler.Handle(health).status == 200;
        });
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(allowed, 40);
    const ApiResponse refused = other.Handle(health);
    EXPECT_EQ(refused.status, 429);
    EXPECT_EQ(refused.retryAfterSeconds, 1);
    // One request comes back. The second handler spends it, so the first must refuse, though it
    // has answered nothing since the refill.
    nowMs += 1000;
    EXPECT_EQ(other.Handle(health).status, 200);
    EXPECT_EQ(api->Handle(health).status, 429);

    // A player's allowance is one over both processes too.
    const std::string token = SignIn("10.9.0.1");
    ApiRequest me;
    me.method = "GET";
    me.path = "/v1/players/me";
    me.authorization = "Bearer " + token;
    int players = 0;
    // Twelve requests alternate between the handlers. Separate counts would let 6 through on each
    // and give 12; one shared count gives 6.
    for (int i = 0; i < 12; ++i) {
        me.address = "10.9.1." + std::to_string(i);
        players += (i % 2 ? other : *api).Handle(me).status == 200;
    }
    EXPECT_EQ(players, 6);
}

// Each address leaves a row in `rate_limits`, so the table would grow with every new caller if
// rows were never removed.
TEST_P(ServerTest, BucketsFullAgainAreDeleted) {
    for (int i = 0; i < 50; ++i) Call("GET", "/v1/health", "", "", "10.8.0." + std::to_string(i));
    // Opens a fresh connection for each count, so it sees what the handler has written to the
    // database.
    const auto rows = [this] {
        return std::get<std::int64_t>(
            database->Connect()->Execute("SELECT COUNT(*) FROM rate_limits", {}).rows[0][0]);
    };
    EXPECT_EQ(rows(), 50);
    // After two minutes the fifty allowances are expected to be full again, when a row says no
    // more than a missing one. The next request clears them and leaves only its own.
    nowMs += 120 * 1000;
    Call("GET", "/v1/health", "", "", "10.8.1.1");
    EXPECT_EQ(rows(), 1);
}
