// The bot through a boss level and a survival run, as a player would play them.
#include <gtest/gtest.h>

#include "AutoPlayFixture.h"
#include "bosses/BombBoss.h"
#include "bosses/Boss.h"

namespace {

using Status = PlayController::Game_Status;

class BossAndSurvivalPlayTest : public AutoPlayFixture {
  protected:
    // A record that has reached `currentLevel`, the menu showing it.
    void RecordAt(int currentLevel) {
        // Levels count from zero in the record: 4 here is the level the bot's report calls 5.
        // Setting START again, even when the status is START already, is what brings the menu up
        // to date.
        data().CurrentLevel = currentLevel;
        play->SetGameStatus(Status::START);
    }
};

TEST_F(BossAndSurvivalPlayTest, TheBotBeatsTheFirstBossAndReportsTheLevelAsABossLevel) {
    data().CurrentLevel = 4;
    // The upgrades a bot session has when it first meets the boss (it attacks and throws).
    data().FireSpeed = 14;
    data().FirePower = 1.8f;
    StartBot();
    ASSERT_EQ(data().NumBossKill, 0);
    ASSERT_TRUE(RunUntil([] { return data().NumBossKill > 0; }, 120.f));
    EXPECT_TRUE(RunUntil([&] { return play->GameStatus == Status::START; }, 10.f));
    EXPECT_EQ(data().CurrentLevel, 5);
    bot->Finish();
    const auto& runs = bot->report().runs();
    ASSERT_FALSE(runs.empty());
    const AutoPlayReport::Run& boss = runs.back();
    EXPECT_EQ(boss.mode, AutoPlayReport::Mode::Boss);
    EXPECT_EQ(boss.level, 5);
    EXPECT_EQ(boss.outcome, AutoPlayReport::Outcome::Cleared);
    EXPECT_GE(boss.coinsPicked, 1) << "the showers land on the floor";
    char line[256];
    AutoPlayReport::FormatRun(boss, line, sizeof line);
    EXPECT_NE(std::string(line).find("level 5 (boss) with cannon 0 cleared"), std::string::npos)
        << line;
}

TEST_F(BossAndSurvivalPlayTest, TheWalkersBombsAreDodged) {
    RecordAt(9);
    data().FireSpeed = 12;
    data().FirePower = 2.f;
    StartBot();
    // The highest number of bombs seen on any frame, since the field may hold none by the time the
    // boss falls.
    int bombsSeen = 0;
    // A few tries, with the upgrades the coins of the lost runs buy.
    RunUntil(
        [&] {
            bombsSeen = std::max(bombsSeen, static_cast<int>(field->BombBosss.size()));
            return data().NumBossKill > 0;
        },
        600.f);
    EXPECT_GE(bombsSeen, 1);
    EXPECT_EQ(data().NumBossKill, 1);
}

TEST_F(BossAndSurvivalPlayTest, SurvivalIsSwitchedOnTheCardAndScores) {
    // The lowest record used here with survival open; the test below uses 8, one less, and is
    // refused.
    RecordAt(9);
    AutoPlayer::Options options;
    options.survival = true;
    StartBot(options);
    ASSERT_TRUE(RunUntil([&] { return play->GameStatus == Status::PLAYING; }, 10.f));
    EXPECT_TRUE(play->SurvivalMode);
    EXPECT_FALSE(data().FirstChangeMode);
    ASSERT_TRUE(RunUntil([&] { return data().HighScore > 0; }, 60.f));
    EXPECT_FALSE(bot->survivalLocked());
}

TEST_F(BossAndSurvivalPlayTest, SurvivalAskedForTooEarlyIsRefused) {
    RecordAt(8);
    AutoPlayer::Options options;
    options.survival = true;
    StartBot(options);
    // The bot reports the lock itself, and the stage must still be in START afterwards: a refused
    // survival request does not turn into a normal run.
    EXPECT_TRUE(RunUntil([&] { return bot->survivalLocked(); }, 5.f));
    EXPECT_FALSE(play->SurvivalMode);
    EXPECT_EQ(play->GameStatus, Status::START);
}

}  // namespace
