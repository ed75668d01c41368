// The game's screens' requests against a real kestrony-server (SQLite, over HTTP on a free
// port): boards with this player's rank and the five around it, achievements reported and
// listed, and the account's sign-out, device link and deletion.
#include <httplib.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "server/LiveServerTest.h"
#include "services/ServerClient.h"
#include "services/ServerConnection.h"

namespace {

// Plays devices against the live server. A device is a connection and a client on a data folder of
// its own, and requests are answered on other threads' time: the test sees a result only after
// pumping, so it asks, waits with `PumpUntil` and then checks. `http` and `store` reach the same
// server beside the game, to prepare players or to see what the server really holds.
class ServerClientTest : public LiveServerTest {
  protected:
    void SetUp() override {
        Serve();
        // Comes after `Serve`, since the port is not known until the server is bound to a free
        // one.
        url = Url();
        // The random ending keeps runs side by side out of each other's folders. The folder itself
        // is made when a device is opened.
        folder = std::filesystem::temp_directory_path() /
                 ("kestrony-client-test-" + TokenCrypto::RandomHex(6));
    }
    void TearDown() override {
        // The base class stops the server and joins its thread, which would not happen by itself
        // once this class overrides the tear-down.
        LiveServerTest::TearDown();
        std::error_code error;
        std::filesystem::remove_all(folder, error);
    }

    // A device of its own data folder, signed in.
    struct Device {
        // Declared before the client, which refers to it, so that the client is destroyed first.
        // Being on the heap, the connection keeps its address when the device is moved.
        std::unique_ptr<ServerConnection> connection;
        std::unique_ptr<ServerClient> client;
    };
    // The name picks the folder. Opening the same name again acts as the next start of the same
    // device, with its token and queue, while a new name is a new player.
    Device Open(const std::string& name) {
        const std::filesystem::path dir = folder / name;
        std::filesystem::create_directories(dir);
        Device device;
        device.connection = std::make_unique<ServerConnection>(url, dir.string());
        device.connection->Start();
        device.client = std::make_unique<ServerClient>(*device.connection);
        return device;
    }
    // Takes the answers of `device` until `done`, for five seconds at most.
    template <class Done>
    static bool PumpUntil(Device& device, Done done) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        // The condition is tested before the first pump, so one that already holds returns at
        // once.
        while (!done() && std::chrono::steady_clock::now() < end) {
            // Both have to be pumped, as requests may be waiting on either: sign-in and scores on
            // the connection, lists and account on the client.
            device.connection->Pump();
            device.client->Pump();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        // Asked once more, so that an answer taken in the last round still counts. The condition
        // is called many times and should change nothing itself.
        return done();
    }
    // Ranks `value` for the token's player as a verified replay would (a bare report ranks
    // nothing on its word alone).
    void Rank(const std::string& token, std::int64_t value) {
        // The server's fixed clock in seconds, so the score falls into the week the server takes
        // as the current one.
        const std::int64_t now = 1798761600;
        store->ReportScore(PlayerOf(token), "best_level", value, ApiHandler::WeekOf(now), now);
    }
    // A player made beside the game, with a best level.
    void OtherPlayer(int level) {
        const auto created = http->Post("/v1/players", "", "application/json");
        ASSERT_TRUE(created);
        Rank(nlohmann::json::parse(created->body)["token"], level);
    }
    // Gives 0 when the server does not answer or refuses the token, which the tests read as "no
    // such player". The callers that expect a player check for a value other than 0.
    int64_t PlayerOf(const std::string& token) {
        const auto me = http->Get("/v1/players/me", {{"Authorization", "Bearer " + token}});
        if (!me || me->status != 200) return 0;
        return nlohmann::json::parse(me->body)["player_id"];
    }

    std::string url;
    std::filesystem::path folder;
};

TEST_F(ServerClientTest, TheBoardShowsTheTopAndTheFiveAroundThisPlayer) {
    // With 35 added the order is 70, 60, 50, 40, 35, 30, 20, 10. This player is fifth, the last of
    // the top five, and the five around it run from rank 3 (50) to rank 7 (20).
    for (int level : {70, 60, 50, 40, 30, 20, 10}) OtherPlayer(level);
    Device device = Open("a");
    ASSERT_TRUE(PumpUntil(device, [&] { return device.connection->SignedIn(); }));
    device.connection->Report(ServerConnection::Board::BestLevel, 35);
    // An empty queue means the server has taken the report, though it is not on the board yet;
    // `Rank` below puts it there.
    ASSERT_TRUE(PumpUntil(device, [&] {
        return device.connection->Queued(ServerConnection::Board::BestLevel) == 0;
    }));
    Rank(device.connection->Token(), 35);

    ServerLists& lists = device.client->Lists;
    // The scores were made at one fixed time, so the week's board must match the one of all time.
    for (ServerLists::Period period : {ServerLists::Period::AllTime, ServerLists::Period::Week}) {
        // The request has to set the state to loading at once. Otherwise the wait below would end
        // on the previous board.
        lists.RequestBoard(ServerConnection::Board::BestLevel, period);
        ASSERT_TRUE(
            PumpUntil(device, [&] { return lists.BoardState() != ServerLists::State::Loading; }));
        ASSERT_EQ(lists.BoardState(), ServerLists::State::Ready);
        const ServerAnswers::BoardPage& page = lists.Board();
        ASSERT_EQ(page.top.size(), 5u);
        EXPECT_EQ(page.top[0].value, 70);
        EXPECT_EQ(page.top[4].value, 35);
        EXPECT_TRUE(page.top[4].me);
        // Unnamed players show as the server names them.
        EXPECT_EQ(page.top[4].name,
                  "Player " + std::to_string(PlayerOf(device.connection->Token()) % 100000));
        ASSERT_TRUE(page.hasPlayer);
        EXPECT_EQ(page.player.rank, 5);
        ASSERT_EQ(page.around.size(), 5u);
        EXPECT_EQ(page.around.front().rank, 3);
        EXPECT_EQ(page.around.back().rank, 7);
        EXPECT_TRUE(page.around[2].me);
    }
    // The survival board has no one: read as an empty board, not a failure.
    lists.RequestBoard(ServerConnection::Board::Survival, ServerLists::Period::AllTime);
    ASSERT_TRUE(
        PumpUntil(device, [&] { return lists.BoardState() != ServerLists::State::Loading; }));
    EXPECT_EQ(lists.BoardState(), ServerLists::State::Ready);
    EXPECT_TRUE(lists.Board().top.empty());
    EXPECT_FALSE(lists.Board().hasPlayer);
}

TEST_F(ServerClientTest, AchievementsAreSentUntilAcknowledgedAndListed) {
    Device device = Open("a");
    // Reported before the sign-in answered: it waits, then goes.
    device.client->Achievements.Report("clear_level_1");
    device.client->Achievements.Report("clear_level_1");
    device.client->Achievements.Report("reach_level_5");
    device.client->Achievements.Report("bad id\"}");  // never sent
    // Four reports leave two waiting: the repeated one is kept once and the malformed one is
    // dropped.
    EXPECT_EQ(device.client->Achievements.Waiting().size(), 2u);
    // An achievement leaves the list when the server acknowledges it, so an empty list means that
    // both have arrived.
    ASSERT_TRUE(PumpUntil(device, [&] { return device.client->Achievements.Waiting().empty(); }));
    // Sending one again (the next start does) changes nothing.
    device.client->Achievements.Report("clear_level_1");
    ASSERT_TRUE(PumpUntil(device, [&] { return device.client->Achievements.Waiting().empty(); }));

    ServerLists& lists = device.client->Lists;
    lists.RequestAchievements();
    ASSERT_TRUE(PumpUntil(
        device, [&] { return lists.AchievementsState() != ServerLists::State::Loading; }));
    ASSERT_EQ(lists.AchievementsState(), ServerLists::State::Ready);
    int unlocked = 0;
    for (const ServerAnswers::AchievementState& a : lists.Achievements()) {
        const bool expected = a.id == "clear_level_1" || a.id == "reach_level_5";
        EXPECT_EQ(a.unlocked, expected) << a.id;
        if (a.unlocked) {
            // The time comes from the server's fixed clock, in seconds.
            EXPECT_EQ(a.unlockedAt, 1798761600);
        }
        unlocked += a.unlocked;
    }
    EXPECT_EQ(unlocked, 2);
    // Locked achievements are listed as well, so the size is the number the server knows and not
    // the two unlocked here.
    EXPECT_EQ(lists.Achievements().size(), 5u);
}

TEST_F(ServerClientTest, SignOutEndsTheTokenAndTheNextStartSignsInAnew) {
    Device device = Open("a");
    ASSERT_TRUE(PumpUntil(device, [&] { return device.connection->SignedIn(); }));
    const std::string token = device.connection->Token();
    const int64_t player = PlayerOf(token);
    ASSERT_NE(player, 0);
    device.client->Account.SignOut();
    // Checked before pumping: the device forgets its sign-in and token file at once, without
    // waiting for the server's answer.
    EXPECT_FALSE(device.connection->SignedIn());
    EXPECT_FALSE(std::filesystem::exists(folder / "a" / ServerConnection::TOKEN_FILE));
    ASSERT_TRUE(PumpUntil(device, [&] { return !device.client->Account.Working(); }));
    EXPECT_EQ(device.client->Account.Message(), "Signed out. The next start signs in anew.");
    EXPECT_EQ(PlayerOf(token), 0);  // the server forgot it
    // This session stays signed out: a new best waits in the queue for the next start.
    device.connection->Report(ServerConnection::Board::BestLevel, 9);
    // There is no event to wait for when nothing should happen, so the device is pumped for 300 ms
    // to give a wrong sign-in the time to show itself.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
    PumpUntil(device, [&] { return std::chrono::steady_clock::now() >= until; });
    EXPECT_FALSE(device.connection->SignedIn());
    EXPECT_EQ(device.connection->Queued(ServerConnection::Board::BestLevel), 9);
    // The client refers to the connection and goes first. Both are gone before the same folder is
    // opened again.
    device.client.reset();
    device.connection.reset();
    Device next = Open("a");
    // Being signed in is not enough: the 9 left in the queue has to survive the restart and be
    // sent under the new sign-in.
    ASSERT_TRUE(PumpUntil(next, [&] {
        return next.connection->SignedIn() &&
               next.connection->Queued(ServerConnection::Board::BestLevel) == 0;
    }));
    // The old player is not taken up again; the next start makes a new one.
    EXPECT_NE(PlayerOf(next.connection->Token()), player);
}

TEST_F(ServerClientTest, ALinkCodeMakesAnotherDeviceThisPlayerOnce) {
    Device first = Open("first");
    ASSERT_TRUE(PumpUntil(first, [&] { return first.connection->SignedIn(); }));
    first.client->Account.RequestLinkCode();
    ASSERT_TRUE(PumpUntil(first, [&] { return !first.client->Account.Working(); }));
    ASSERT_EQ(first.client->Account.CurrentState(), ServerAccount::State::Done);
    const std::string code = first.client->Account.CodeShown();
    ASSERT_EQ(code.size(), 8u);
    // The code lasts 600 s, and the lower bound allows for nearly ten seconds spent on the way.
    EXPECT_GT(first.client->Account.CodeSecondsLeft(), 590);
    EXPECT_LE(first.client->Account.CodeSecondsLeft(), 600);

    Device second = Open("second");
    ASSERT_TRUE(PumpUntil(second, [&] { return second.connection->SignedIn(); }));
    // This device is a player of its own before it enters the code, so a changed token shows that
    // it has taken another sign-in.
    const std::string before = second.connection->Token();
    second.client->Account.EnterLinkCode(code);
    ASSERT_TRUE(PumpUntil(second, [&] { return !second.client->Account.Working(); }));
    ASSERT_EQ(second.client->Account.CurrentState(), ServerAccount::State::Done)
        << second.client->Account.Message();
    EXPECT_NE(second.connection->Token(), before);
    EXPECT_EQ(PlayerOf(second.connection->Token()), PlayerOf(first.connection->Token()));
    // Kept for the next start.
    Device again = Open("second");
    // Compared without pumping, so the token can only have come from the device's folder.
    EXPECT_EQ(again.connection->Token(), second.connection->Token());

    // The code is used: a third device is told so and stays who it was.
    Device third = Open("third");
    ASSERT_TRUE(PumpUntil(third, [&] { return third.connection->SignedIn(); }));
    const std::string own = third.connection->Token();
    third.client->Account.EnterLinkCode(code);
    ASSERT_TRUE(PumpUntil(third, [&] { return !third.client->Account.Working(); }));
    EXPECT_EQ(third.client->Account.CurrentState(), ServerAccount::State::Failed);
    EXPECT_EQ(third.client->Account.Message(), "That code is unknown, used or expired.");
    // A failed code must not cost the device the sign-in it had.
    EXPECT_EQ(third.connection->Token(), own);
    third.client->Account.EnterLinkCode("ABC");
    // Failed straight away, with no pumping in between: a code this short is turned down before
    // the server is asked.
    EXPECT_EQ(third.client->Account.CurrentState(), ServerAccount::State::Failed);
}

// A report sent with the old token and refused after this device took another player's sign-in
// must not cost it the new one; the report then goes to the new player.
TEST_F(ServerClientTest, ARefusalOfTheOldTokenKeepsTheSignInTakenSince) {
    Device device = Open("a");
    ASSERT_TRUE(PumpUntil(device, [&] { return device.connection->SignedIn(); }));
    const std::string old = device.connection->Token();
    // Ends the token beside the game, so the device still believes that it is signed in and will
    // send with it.
    ASSERT_EQ(http->Delete("/v1/players/me/token", {{"Authorization", "Bearer " + old}})->status,
              204);
    const auto created = http->Post("/v1/players", "", "application/json");
    const std::string other = nlohmann::json::parse(created->body)["token"];
    device.connection->Report(ServerConnection::Board::BestLevel, 21);  // goes with the old one
    // No pump comes between the report and this call, so the refusal of the old token is taken
    // only after the new one is in place.
    device.connection->Adopt(other);
    // The queue empties only when a report is accepted, so the 21 must have been sent again with
    // the new token.
    ASSERT_TRUE(PumpUntil(device, [&] {
        return device.connection->Queued(ServerConnection::Board::BestLevel) == 0;
    }));
    EXPECT_EQ(device.connection->Token(), other);
    EXPECT_NE(PlayerOf(other), 0);
}

TEST_F(ServerClientTest, DeletingMyDataRemovesThePlayerAndSignsOut) {
    Device device = Open("a");
    ASSERT_TRUE(PumpUntil(device, [&] { return device.connection->SignedIn(); }));
    // The report is acknowledged before the deletion, so nothing is left on its way that could
    // arrive afterwards.
    device.connection->Report(ServerConnection::Board::BestLevel, 12);
    ASSERT_TRUE(PumpUntil(device, [&] {
        return device.connection->Queued(ServerConnection::Board::BestLevel) == 0;
    }));
    const std::string token = device.connection->Token();
    device.client->Account.DeleteData();
    ASSERT_TRUE(PumpUntil(device, [&] { return !device.client->Account.Working(); }));
    EXPECT_EQ(device.client->Account.CurrentState(), ServerAccount::State::Done);
    EXPECT_EQ(device.client->Account.Message(), "Your data on the server is deleted.");
    // The device is signed out for the session, and not merely between two sign-ins.
    EXPECT_TRUE(device.connection->SignedOut());
    EXPECT_FALSE(std::filesystem::exists(folder / "a" / ServerConnection::TOKEN_FILE));
    // The token is tried on the server itself, which shows that the deletion went beyond this
    // device.
    EXPECT_EQ(PlayerOf(token), 0);
    const auto board = http->Get("/v1/leaderboards/best_level");
    ASSERT_TRUE(board);
    EXPECT_EQ(nlohmann::json::parse(board->body)["entries"].size(), 0u);
    // Nothing left to delete while signed out.
    device.client->Account.DeleteData();
    // No pumping is needed: without a sign-in the request fails at once.
    EXPECT_EQ(device.client->Account.CurrentState(), ServerAccount::State::Failed);
}

}  // namespace
