#include <gtest/gtest.h>

#include <climits>

#include "../play/AutoPlayFixture.h"
#include "engine/ui/Button.h"
#include "screens/MenuUI.h"
#include "services/GooglePlayServiceManager.h"
#include "services/LocalGameServices.h"
#include "services/LocalServicesConfig.h"

namespace {

LocalGameServices& client() { return LocalGameServices::Instance(); }

// The game with the sign-in answered as `accepted` on its first frame; the bot clears level 1.
class GameServicesTest : public AutoPlayFixture, public testing::WithParamInterface<bool> {
  protected:
    void SetUp() override {
        LocalServicesConfig::Current().signInAccepted = GetParam();
        AutoPlayFixture::SetUp();
    }
    GooglePlayServiceManager& services() { return *GooglePlayServiceManager::Instance; }
    void ClearFirstLevel() {
        StartBot();
        ASSERT_TRUE(
            RunUntil([] { return Preference::Instance().DataGame.CurrentLevel >= 1; }, 180.f));
        bot.reset();
        Run(6.f);
    }
};

TEST_P(GameServicesTest, TheFirstClearReportsLevelOneOnlyWhenSignedIn) {
    const bool accepted = GetParam();
    ASSERT_TRUE(GooglePlayServiceManager::Instance);
    EXPECT_EQ(services().isAuth, accepted);
    ClearFirstLevel();
    const LocalGameServices::Score* best = client().Best(GooglePlayServiceManager::LeaderboardId);
    if (!accepted) {
        EXPECT_EQ(best, nullptr) << "a refused sign-in reports no score";
        EXPECT_FALSE(client().Unlocked("clear_level_1"));
        return;
    }
    ASSERT_NE(best, nullptr);
    EXPECT_EQ(best->value, 1) << "CurrentLevel + 1 before it advances";
    EXPECT_EQ(best->date, LocalGameServices::Today());
    EXPECT_TRUE(client().Unlocked("clear_level_1"));
    EXPECT_FALSE(client().Unlocked("reach_level_5"));
    // Kept in the store: a new client reads it back.
    client().Reset();
    client().Activate();
    ASSERT_NE(client().Best(GooglePlayServiceManager::LeaderboardId), nullptr);
    EXPECT_EQ(client().Best(GooglePlayServiceManager::LeaderboardId)->value, 1);
}

TEST_P(GameServicesTest, TheLeaderboardButtonSignsInFirstAndShowsTheBoardOnlyOnSuccess) {
    const bool accepted = GetParam();
    MenuUI* menu = play->MenuUI.Get();
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(menu->ButtonRank);
    menu->ButtonRank->Press();
    Run(0.2f);
    EXPECT_EQ(services().Screen()->Showing(), accepted);
    services().Screen()->Hide();
    if (accepted) return;
    // Accepted now: the board shows, but the start-up answer stays, so clears report nothing.
    LocalServicesConfig::Current().signInAccepted = true;
    menu->ButtonRank->Press();
    Run(0.2f);
    EXPECT_TRUE(services().Screen()->Showing());
    EXPECT_FALSE(services().isAuth);
    services().Screen()->Hide();
    ClearFirstLevel();
    EXPECT_EQ(client().Best(GooglePlayServiceManager::LeaderboardId), nullptr);
}

TEST_P(GameServicesTest, WithoutAScreenTemplateTheListsAreAskedForInVain) {
    services().ScreenPrefab = nullptr;
    services().ShowLeaderBoard();
    services().ShowAchievement();
    Run(0.2f);
    EXPECT_EQ(services().Screen(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(SignIn, GameServicesTest, testing::Values(true, false),
                         [](const testing::TestParamInfo<bool>& info) {
                             return info.param ? "Accepted" : "Refused";
                         });

TEST(LocalGameServicesRecordTest, UnreadableStoredLinesAreDroppedAndTheRestKept) {
    std::vector<LocalGameServices::Score> scores, unlocked;
    std::string problem;
    EXPECT_FALSE(
        LocalGameServices::Read("score best 12 2026-12-25\n"
                                "score best -3 2026-12-25\n"
                                "score best 99999999999 2026-12-25\n"
                                "score best 2147483648 2026-12-25\n"
                                "achievement clear_level_1 100 2026-12-20\n"
                                "achievement\n"
                                "junk junk junk junk\n"
                                "score two words 4 5 6\n",
                                scores, unlocked, problem));
    EXPECT_EQ(problem, "6 unreadable lines");
    ASSERT_EQ(scores.size(), 1u);
    EXPECT_EQ(scores[0].value, 12);
    ASSERT_EQ(unlocked.size(), 1u);
    EXPECT_EQ(unlocked[0].date, "2026-12-20");
    EXPECT_EQ(LocalGameServices::Write(scores, unlocked),
              "score best 12 2026-12-25\nachievement clear_level_1 100 2026-12-20\n");

    EXPECT_FALSE(LocalGameServices::Read(std::string(LocalGameServices::kMaxStoredBytes + 1, 'x'),
                                         scores, unlocked, problem));
    EXPECT_TRUE(scores.empty() && unlocked.empty());
    EXPECT_NE(problem.find("larger than"), std::string::npos) << problem;
}

TEST(LocalGameServicesRecordTest, TheLargestRecordTheClientKeepsReadsBackWhole) {
    std::vector<LocalGameServices::Score> scores, unlocked, scoresAgain, unlockedAgain;
    for (size_t i = 0; i < LocalGameServices::kMaxEntries; ++i) {
        std::string id(LocalServicesConfig::kMaxTextLength, 'a');
        id.replace(0, std::to_string(i).size(), std::to_string(i));
        (i % 2 ? scores : unlocked).push_back({id, INT_MAX, "9999-12-31"});
    }
    std::string problem;
    EXPECT_TRUE(LocalGameServices::Read(LocalGameServices::Write(scores, unlocked), scoresAgain,
                                        unlockedAgain, problem))
        << problem;
    ASSERT_EQ(scoresAgain.size(), scores.size());
    EXPECT_EQ(scoresAgain.back().value, INT_MAX);
    EXPECT_EQ(unlockedAgain.size(), unlocked.size());
}

}  // namespace
