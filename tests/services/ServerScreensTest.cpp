// The board and achievement screens and the settings' account items with a game server that
// cannot be reached (nothing listens on its port) and answers handed to the lists as if they had
// come. Pictures of the board screen, online and offline, are written when KESTRONY_ART_DIR
// names a folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "../dialogs/DialogShotsFixture.h"
#include "dialogs/DialogDeleteData.h"
#include "dialogs/DialogLinkDevice.h"
#include "dialogs/DialogSetting.h"
#include "engine/core/World.h"
#include "services/GooglePlayServiceManager.h"
#include "services/LocalGameServices.h"
#include "services/ServerBoardScreen.h"
#include "services/ServerClient.h"
#include "services/ServiceListScreen.h"

namespace {

constexpr const char* kBoard = R"({"board": "best_level", "period": "all", "entries": [
    {"rank": 1, "name": "Avalanche", "value": 412},
    {"rank": 2, "name": "Marta K.", "value": 388},
    {"rank": 3, "name": "Player 17", "value": 250},
    {"rank": 4, "name": "<color=red>X</color>\u0007\u202e", "value": 199},
    {"rank": 5, "name": "Zoë_the_longest_name_ever_seen", "value": 150}],
  "player": {"rank": 42, "name": "Player 9", "value": 12, "me": true},
  "around": [{"rank": 40, "name": "Ingrid", "value": 14}, {"rank": 41, "name": "Bo", "value": 13},
    {"rank": 42, "name": "Player 9", "value": 12, "me": true}, {"rank": 43, "name": "Li", "value": 11},
    {"rank": 44, "name": "Nadia", "value": 9}]})";

// A server on a port where nothing listens: every request fails at once.
class ServerScreensFixture {
  protected:
    void StartServer() {
        connection = std::make_unique<ServerConnection>("http://127.0.0.1:1", "");
        ServerConnection::SetCurrent(connection.get());
        client = std::make_unique<ServerClient>(*connection);
        ServerClient::SetCurrent(client.get());
        connection->Start();
    }
    void StopServer() {
        ServerClient::SetCurrent(nullptr);
        ServerConnection::SetCurrent(nullptr);
        client.reset();
        connection.reset();
    }
    static void Answer(ServerLists& lists, uint64_t tag, int status, const std::string& body) {
        engine::HttpClient::Response response;
        response.tag = tag;
        response.status = status;
        response.body = body;
        lists.Answered(response);
    }

    std::unique_ptr<ServerConnection> connection;
    std::unique_ptr<ServerClient> client;
};

class ServerScreensTest : public DialogFixture, public ServerScreensFixture {
  protected:
    void SetUp() override {
        DialogFixture::SetUp();
        StartServer();
    }
    void TearDown() override {
        StopServer();
        DialogFixture::TearDown();
    }
    // Runs frames until `done` or five seconds of real time (the failures come from a thread).
    template <class Done>
    bool RunUntil(Done done) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!done() && std::chrono::steady_clock::now() < end) {
            RunFrames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return done();
    }
    static GooglePlayServiceManager& services() { return *GooglePlayServiceManager::Instance; }
    ServerBoardScreen& board() { return *services().BoardScreen(); }
    // The names of the active objects under `root`, in order: what the world's hash sees.
    static void ActiveNames(const engine::GameObject& go, std::vector<std::string>& out) {
        if (!go.activeSelf()) return;
        out.push_back(go.name);
        for (const auto& child : go.transform().children()) ActiveNames(*child->gameObject(), out);
    }
    std::vector<std::string> BoardObjects() {
        std::vector<std::string> names;
        ActiveNames(*board().gameObject(), names);
        return names;
    }
    std::vector<std::string> Row(int i) {
        const ServerBoardScreen::RowViews& row = board().Rows[static_cast<size_t>(i)];
        return {TextOf(row.Rank), TextOf(row.Name), TextOf(row.Value)};
    }
};

// Loading, then offline with the local entry, then the server's board: each in its own words,
// and always the same objects shown, so a session plays (and hashes) alike whatever answered.
TEST_F(ServerScreensTest, TheBoardLoadsGoesOfflineWithTheLocalEntryAndShowsTheServersRanks) {
    services().ReportScore(GooglePlayServiceManager::LeaderboardId, 7, nullptr);
    services().ShowLeaderBoard();
    ASSERT_TRUE(board().Showing());
    RunFrames(1);
    EXPECT_EQ(TextOf(board().TextStatus), "Loading...");
    const std::vector<std::string> shown = BoardObjects();

    ServerLists& lists = client->Lists;
    ASSERT_TRUE(RunUntil([&] { return lists.BoardState() == ServerLists::State::Offline; }));
    RunFrames(1);
    EXPECT_EQ(TextOf(board().TextStatus), "offline: showing this device's best");
    EXPECT_EQ(Row(0), (std::vector<std::string>{"", "You (on this device)", "Level 7"}));
    EXPECT_EQ(Row(1), (std::vector<std::string>{"", "", ""}));
    EXPECT_EQ(BoardObjects(), shown);

    Answer(lists, lists.BoardTag(), 200, kBoard);
    RunFrames(1);
    EXPECT_EQ(TextOf(board().TextStatus), "All-time best");
    EXPECT_EQ(Row(0), (std::vector<std::string>{"1.", "Avalanche", "Level 412"}));
    EXPECT_EQ(Row(3), (std::vector<std::string>{"4.", "color=redX/color", "Level 199"}));
    EXPECT_EQ(Row(4)[1], "Zoë_the_longest_name");
    EXPECT_EQ(TextOf(board().TextAround), "Your rank: 42");
    EXPECT_EQ(Row(ServerBoardScreen::kTopRows + 2),
              (std::vector<std::string>{"42.", "Player 9", "Level 12"}));
    EXPECT_EQ(board().Rows[ServerBoardScreen::kTopRows + 2].Back->color(), board().MeColor);
    EXPECT_EQ(BoardObjects(), shown);

    // An answer to an older request (before the period was switched) is not shown.
    const uint64_t old = lists.BoardTag();
    Click(board().TabWeek.Button);
    EXPECT_EQ(lists.PeriodShown(), ServerLists::Period::Week);
    Answer(lists, old, 200, kBoard);
    // Read before a frame runs: the new request's own failure may come at the next one.
    EXPECT_EQ(lists.BoardState(), ServerLists::State::Loading);
    // A damaged answer reads as the server being unusable, never half a board.
    Answer(lists, lists.BoardTag(), 200, R"({"entries": [{"rank": 1, "name": "A", "value": 3}])");
    RunFrames(1);
    EXPECT_EQ(TextOf(board().TextStatus), "offline: showing this device's best");
    EXPECT_EQ(BoardObjects(), shown);
}

// A session that had a server, played back: a connection to none, offline from the start, so
// the board opens as it did and goes offline on its first frame without sending anything.
TEST_F(ServerScreensTest, ABoardPlayedBackWithoutItsServerIsOfflineAtOnce) {
    StopServer();
    connection = std::make_unique<ServerConnection>(std::string(), std::string());
    ServerConnection::SetCurrent(connection.get());
    client = std::make_unique<ServerClient>(*connection);
    ServerClient::SetCurrent(client.get());
    connection->Start();
    connection->Report(ServerConnection::Board::BestLevel, 9);
    EXPECT_TRUE(connection->Offline());
    EXPECT_FALSE(connection->SignedIn());

    services().ShowLeaderBoard();
    ASSERT_TRUE(board().Showing());
    RunFrames(1);
    EXPECT_EQ(client->Lists.BoardState(), ServerLists::State::Offline);
    EXPECT_EQ(TextOf(board().TextStatus), "offline: showing this device's best");
}

// The achievements list the server's unlocked ones when it answered and this device's before.
TEST_F(ServerScreensTest, AchievementsShowTheServersStateAndOfflineMeanwhile) {
    services().ReportScore(GooglePlayServiceManager::LeaderboardId, 1, nullptr);
    services().ShowAchievement();
    ServiceListScreen& list = *services().Screen();
    ASSERT_TRUE(list.Showing());
    ASSERT_TRUE(list.ButtonRetry && list.ButtonRetry->gameObject()->activeSelf());
    ServerLists& lists = client->Lists;
    ASSERT_TRUE(RunUntil([&] { return lists.AchievementsState() == ServerLists::State::Offline; }));
    RunFrames(1);
    EXPECT_EQ(TextOf(list.TextStatus), "offline: showing this device's");
    EXPECT_EQ(TextOf(list.Rows[0].Detail), "Unlocked");  // this device cleared level 1
    EXPECT_EQ(TextOf(list.Rows[1].Detail), "Locked");

    // Signed in, asked again: the request goes, fails, and then the answer is handed in.
    connection->Adopt("5.secret");
    list.ButtonRetry->Press();
    EXPECT_EQ(lists.AchievementsState(), ServerLists::State::Loading);
    ASSERT_TRUE(RunUntil([&] { return lists.AchievementsState() == ServerLists::State::Offline; }));
    Answer(lists, lists.AchievementsTag(), 200, R"({"achievements": [
        {"id": "clear_level_1", "progress": 0, "unlocked": false},
        {"id": "reach_level_5", "progress": 100, "unlocked": true, "unlocked_at": 1798761600}]})");
    RunFrames(1);
    EXPECT_EQ(TextOf(list.TextStatus), "");
    EXPECT_EQ(TextOf(list.Rows[0].Detail), "Locked");
    EXPECT_EQ(TextOf(list.Rows[1].Detail), "Unlocked");
    EXPECT_EQ(TextOf(list.Rows[1].Caption), "Clear level 5, on 2027-01-01");
    // Unlocking one sends it to the server too (it waits there until acknowledged).
    services().UnlockAchievement("reach_level_10", nullptr);
    const std::vector<std::string> waiting = client->Achievements.Waiting();
    EXPECT_NE(std::find(waiting.begin(), waiting.end(), "reach_level_10"), waiting.end());
}

// The link dialog's keys type the code; only the code's alphabet, never past 8, DEL takes one
// back, and LINK waits for a whole code.
TEST_F(ServerScreensTest, TheLinkDialogsKeysTypeACodeOfEightCharacters) {
    DialogLinkDevice& link = *dialogs().DialogLinkDevice();
    link.Show();
    RunSeconds(0.5f);
    EXPECT_FALSE(link.ButtonLink->interactable());
    const std::string_view alphabet = ServerAnswers::kLinkCodeAlphabet;
    for (char c : std::string("K7P2Q9XZ")) Click(link.Keys[alphabet.find(c)]);
    Click(link.Keys[0]);  // a ninth
    EXPECT_EQ(link.Entered(), "K7P2Q9XZ");
    EXPECT_EQ(TextOf(link.Slots[7]), "Z");
    EXPECT_TRUE(link.ButtonLink->interactable());
    Click(link.ButtonErase);
    EXPECT_EQ(link.Entered(), "K7P2Q9X");
    EXPECT_EQ(TextOf(link.Slots[7]), "_");
    EXPECT_FALSE(link.ButtonLink->interactable());
    link.Type('0');  // not of the alphabet
    link.Type('a');
    EXPECT_EQ(link.Entered(), "K7P2Q9X");
    Click(link.Keys[alphabet.find('M')]);
    Click(link.ButtonLink);
    EXPECT_EQ(client->Account.CurrentAction(), ServerAccount::Action::EnterCode);
    ASSERT_TRUE(RunUntil([&] { return !client->Account.Working(); }));
    RunFrames(1);
    EXPECT_EQ(TextOf(link.TextStatus), client->Account.Message());
    EXPECT_NE(TextOf(link.TextStatus).find("offline"), std::string::npos);
}

TEST(DialogLinkDeviceText, TimeLeftCountsMinutesAndSeconds) {
    EXPECT_EQ(DialogLinkDevice::TimeLeftText(600), "10:00 left");
    EXPECT_EQ(DialogLinkDevice::TimeLeftText(61), "1:01 left");
    EXPECT_EQ(DialogLinkDevice::TimeLeftText(0), "expired");
}

// The server's unlock times are outside numbers: each, to the extremes, is the date it names.
TEST(ServiceListScreenDate, AnyUnlockTimeIsTheDateOfItsDay) {
    const std::pair<int64_t, const char*> cases[] = {
        {0, "1970-01-01"},
        {-1, "1969-12-31"},
        {951868799, "2000-02-29"},
        {INT64_MAX, "292277026596-12-04"},
        {INT64_MIN, "-292277022657-01-27"},
    };
    for (const auto& [seconds, date] : cases)
        EXPECT_EQ(ServiceListScreen::DateOf(seconds), date) << seconds;
}

class ServerlessSettingsTest : public DialogFixture {};

// Without a server the account's buttons stay where they are, disabled, and the line says why.
TEST_F(ServerlessSettingsTest, TheAccountItemsAreDisabledWithTheReason) {
    DialogSetting& settings = *dialogs().DialogSetting();
    settings.Show();
    RunSeconds(0.5f);
    for (const auto& button :
         {settings.ButtonSignOut, settings.ButtonLinkDevice, settings.ButtonDeleteData}) {
        ASSERT_TRUE(button);
        EXPECT_TRUE(button->gameObject()->activeInHierarchy());
        EXPECT_FALSE(button->interactable());
        Click(button);
    }
    EXPECT_EQ(dialogs().GetNumberActiveDialog(), 1);
    EXPECT_NE(TextOf(settings.TextAccount).find("--server"), std::string::npos);
}

// Signing out from the settings forgets the token here at once and keeps this session out.
TEST_F(ServerScreensTest, SignOutFromTheSettingsForgetsTheSignIn) {
    DialogSetting& settings = *dialogs().DialogSetting();
    settings.Show();
    RunSeconds(0.5f);
    ASSERT_TRUE(RunUntil([&] { return connection->Offline(); }));
    RunFrames(1);
    EXPECT_EQ(TextOf(settings.TextAccount), "offline: the game server cannot be reached.");
    // The buttons take a press whatever the server answered.
    EXPECT_TRUE(settings.ButtonSignOut->interactable());
    EXPECT_TRUE(settings.ButtonLinkDevice->interactable());
    EXPECT_TRUE(settings.ButtonDeleteData->interactable());
    connection->Adopt("5.secret");
    RunFrames(1);
    EXPECT_EQ(TextOf(settings.TextAccount), "Signed in to the game server.");
    Click(settings.ButtonSignOut);
    EXPECT_FALSE(connection->SignedIn());
    EXPECT_TRUE(connection->SignedOut());
    ASSERT_TRUE(RunUntil([&] { return !client->Account.Working(); }));
    RunFrames(1);
    EXPECT_EQ(TextOf(settings.TextAccount), "Signed out here; the server was not reached.");
    // Deleting then says there is nothing to delete.
    Click(settings.ButtonDeleteData);
    RunSeconds(0.5f);
    DialogDeleteData& confirm = *dialogs().DialogDeleteData();
    ASSERT_TRUE(confirm.IsOpen());
    Click(confirm.ButtonDelete);
    EXPECT_EQ(TextOf(confirm.TextStatus), "Signed out: there is nothing to delete.");
}

class ServerBoardShots : public DialogShotsFixture, public ServerScreensFixture {
  protected:
    ServerBoardShots() : DialogShotsFixture("server board") {}
    void SetUp() override {
        DialogShotsFixture::SetUp();
        if (IsSkipped()) return;
        StartServer();
    }
    void TearDown() override {
        StopServer();
        DialogShotsFixture::TearDown();
    }
};

TEST_P(ServerBoardShots, OnlineAndOffline) {
    GooglePlayServiceManager& services = *GooglePlayServiceManager::Instance;
    services.ReportScore(GooglePlayServiceManager::LeaderboardId, 7, nullptr);
    services.ShowLeaderBoard();
    ServerLists& lists = client->Lists;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (lists.BoardState() != ServerLists::State::Offline &&
           std::chrono::steady_clock::now() < end) {
        RunFrames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    RunSeconds(0.3f);
    Shoot("server-board-offline");
    Answer(lists, lists.BoardTag(), 200, kBoard);
    RunSeconds(0.1f);
    Shoot("server-board");
    services.ShowAchievement();
    RunSeconds(0.1f);
    Shoot("server-achievements");
    DialogSetting& settings = *dialogs().DialogSetting();
    services.Screen()->Hide();
    settings.Show();
    RunSeconds(0.6f);
    Shoot("settings-server");
    settings.Hide();
    RunSeconds(0.4f);
    dialogs().DialogLinkDevice()->Show();
    for (char c : std::string("K7P2")) dialogs().DialogLinkDevice()->Type(c);
    RunSeconds(0.6f);
    Shoot("link-device");
    dialogs().DialogLinkDevice()->Hide();
    RunSeconds(0.4f);
    dialogs().DialogDeleteData()->Show();
    RunSeconds(0.6f);
    Shoot("delete-data");
}

INSTANTIATE_TEST_SUITE_P(Sizes, ServerBoardShots,
                         ::testing::Values(engine::SizeInt{720, 1280}, engine::SizeInt{390, 844},
                                           engine::SizeInt{600, 800}),
                         picture_shots::SizeName);

}  // namespace
