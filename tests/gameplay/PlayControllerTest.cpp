#include <gtest/gtest.h>

#include "PlayStageFixture.h"
#include "bosses/Boss.h"
#include "data/RecordRanges.h"
#include "dialogs/DialogDailyReward.h"
#include "dialogs/DialogGameOver.h"
#include "dialogs/DialogIdleEarn.h"
#include "dialogs/DialogLevelClear.h"
#include "dialogs/DialogSecondChance.h"
#include "engine/core/Prefab.h"
#include "services/AdsController.h"

namespace {

using engine::Clock;

class PlayControllerTest : public PlayStageFixture {
  protected:
    DialogManager& dialogs() { return *GameController::DialogManager; }
    int GameOverShown() { return dialogs().DialogGameOver()->ShowCount(); }
    int SecondChanceShown() { return dialogs().DialogSecondChance()->ShowCount(); }
    void OfferableRun() {
        data().CurrentLevel = 2;
        data().FirstDie = true;
        GameController::AdsController->testNoAdAvailable = false;
        Play();
        play->PlayUI->Score = 50;
    }
};

TEST_F(PlayControllerTest, TheFirstFrameSetsABackgroundAndDropsTheSelectedCannonIn) {
    RunSeconds(0.6f);
    ASSERT_TRUE(play->Background);
    ASSERT_TRUE(play->Canon);
    EXPECT_EQ(play->Canon->CanonId, data().CurrenCanon);
    EXPECT_FLOAT_EQ(play->Canon->transform().localPosition().y, 0.f) << "the drop has landed";
    EXPECT_NE(play->BulletSprite, nullptr);
    EXPECT_FALSE(play->Tutorial);
    EXPECT_EQ(play->CurrentGameState(), static_cast<GameState*>(play->MenuUI.Get()));
}

TEST_F(PlayControllerTest, EveryFifthLevelIsABossFight) {
    struct Case {
        int level;
        bool boss;
    };
    for (const Case& c :
         {Case{0, false}, Case{3, false}, Case{4, true}, Case{9, true}, Case{14, true}}) {
        data().CurrentLevel = c.level;
        play->GameStatus = Status::START;
        play->StartGame();
        EXPECT_EQ(play->BossFighting, c.boss) << c.level;
        EXPECT_EQ(static_cast<bool>(field->Boss), c.boss) << c.level;
        play->ContinueGameOver();
        RunFrames(1);
    }
}

TEST_F(PlayControllerTest, TheFirstBossHasItsHitPointsAndAttackTiming) {
    data().CurrentLevel = 4;
    play->StartGame();
    ASSERT_TRUE(field->Boss);
    EXPECT_FLOAT_EQ(field->Boss->OrigilHearth, 240.f);
    EXPECT_FLOAT_EQ(field->Boss->TimeFire, 2.f);
    EXPECT_FLOAT_EQ(field->Boss->TimeSpawnBall, 5.f);
    field->Boss->Bleed(240.f);
    EXPECT_EQ(play->GameStatus, Status::WAIT);
    EXPECT_EQ(data().NumBossKill, 1);
    RunSeconds(3.9f);
    EXPECT_EQ(data().CurrentLevel, 4) << "the clear waits 4 s after a boss";
    RunSeconds(0.2f);
    EXPECT_EQ(data().CurrentLevel, 5);
}

TEST_F(PlayControllerTest, ClearingALevelWaitsThenAdvancesAndResetsTheLossCount) {
    data().NumLose = 7;
    data().HighPercent = 80;
    data().CurrentLevel = 0;
    play->StartGame();
    play->NextLevel();
    EXPECT_EQ(play->GameStatus, Status::WAIT);
    EXPECT_EQ(play->PlayUI->Score, 100);
    RunSeconds(1.45f);
    EXPECT_EQ(data().CurrentLevel, 0);
    RunSeconds(0.1f);
    EXPECT_EQ(play->GameStatus, Status::GAMEOVER);
    EXPECT_EQ(data().CurrentLevel, 1);
    EXPECT_EQ(data().NumLose, 0);
    EXPECT_EQ(data().HighPercent, 0);
    EXPECT_EQ(dialogs().DialogLevelClear()->ShowCount(), 1);
    dialogs().DialogLevelClear()->Continue();
    EXPECT_EQ(play->GameStatus, Status::START);
}

TEST_F(PlayControllerTest, TheLastLevelStaysTheLastWhenCleared) {
    data().CurrentLevel = RecordRanges::MAX_LEVEL;
    play->StartGame();
    play->NextLevel();
    RunSeconds(4.1f);  // a boss level's wait, the longer one
    EXPECT_EQ(play->GameStatus, Status::GAMEOVER);
    EXPECT_EQ(data().CurrentLevel, RecordRanges::MAX_LEVEL);
}

TEST_F(PlayControllerTest, TheFirstGameOverNeverOffersASecondChanceAndSetsTheTutorial) {
    OfferableRun();
    data().FirstDie = false;
    play->GameOver();
    EXPECT_EQ(SecondChanceShown(), 0);
    EXPECT_EQ(GameOverShown(), 1);
    EXPECT_TRUE(data().FirstDie);
    EXPECT_TRUE(play->Tutorial);
    EXPECT_EQ(data().NumLose, 1);
}

TEST_F(PlayControllerTest, ASecondChanceNeedsAVideoTheThirdLevelAndHalfTheLevel) {
    struct Case {
        bool ready;
        int level;
        int score;
        bool offered;
    };
    for (const Case& c : {Case{true, 2, 50, true}, Case{false, 2, 50, false},
                          Case{true, 1, 50, false}, Case{true, 2, 49, false}}) {
        OfferableRun();
        GameController::AdsController->testNoAdAvailable = !c.ready;
        data().CurrentLevel = c.level;
        play->PlayUI->Score = c.score;
        const int offers = SecondChanceShown();
        const int overs = GameOverShown();
        play->GameOver();
        EXPECT_EQ(SecondChanceShown() - offers, c.offered ? 1 : 0) << c.ready << c.level << c.score;
        EXPECT_EQ(GameOverShown() - overs, c.offered ? 0 : 1) << c.ready << c.level << c.score;
        play->ContinueGameOver();
        play->GameStatus = Status::START;
    }
}

TEST_F(PlayControllerTest, ASecondChanceResumesTheBallsOnceAndTheNextLossEndsTheRun) {
    OfferableRun();
    Ball* ball = MakeBall(1, 10, {1.5f, 2.f});
    play->GameOver();
    EXPECT_TRUE(ball->IsPaused());
    dialogs().DialogSecondChance()->SecondChance();
    RunFrames(2);  // the reward comes a frame after the video
    EXPECT_EQ(play->GameStatus, Status::PLAYING);
    EXPECT_FALSE(ball->IsPaused());
    EXPECT_FLOAT_EQ(play->Canon->TimeImmortal, 3.f);
    play->GameOver();
    EXPECT_EQ(SecondChanceShown(), 1);
    EXPECT_EQ(GameOverShown(), 1);
}

TEST_F(PlayControllerTest, TheOfferRunsOutAfterFiveSecondsIntoTheGameOverDialog) {
    OfferableRun();
    play->GameOver();
    RunSeconds(4.9f);
    EXPECT_EQ(GameOverShown(), 0);
    RunSeconds(0.2f);
    EXPECT_EQ(GameOverShown(), 1);
}

TEST_F(PlayControllerTest, ABallDroppedOnAStillCannonEndsTheRunOnce) {
    data().FirstDie = true;
    Play();
    const float x = play->Canon->transform().position().x;
    MakeBall(1, 50, {x, 0.f});
    RunSeconds(2.f);
    EXPECT_EQ(play->GameStatus, Status::GAMEOVER);
    EXPECT_EQ(GameOverShown(), 1);
    EXPECT_EQ(data().NumLose, 1);
    EXPECT_EQ(GameController::AudioController->DeadVibrateRequests(), 1);
    EXPECT_EQ(play->CurrentGameState()->gameObject()->activeSelf(), false) << "the HUD closed";
    dialogs().DialogGameOver()->Continue();
    RunFrames(1);
    EXPECT_EQ(play->GameStatus, Status::START);
    RunSeconds(0.5f);
    EXPECT_EQ(LiveBalls(), 0) << "the field is cleared";
    EXPECT_EQ(GameOverShown(), 1);
}

TEST_F(PlayControllerTest, LosingASurvivalRunLeavesTheLossCount) {
    play->SurvivalMode = true;
    data().FirstDie = true;
    Play();
    play->GameOver();
    EXPECT_EQ(GameOverShown(), 1);
    EXPECT_EQ(data().NumLose, 0);
}

TEST_F(PlayControllerTest, ATrialCannonIsPlayedOnceThenReplacedByTheFirst) {
    data().CannonStatuses[5].IsOpen = false;
    data().CannonStatuses[5].NumTry = 1;
    play->SetCanon(5);
    RunFrames(1);
    play->StartGame();
    EXPECT_EQ(data().CannonStatuses[5].NumTry, 0);
    EXPECT_EQ(play->Canon->CanonId, 5);
    play->ContinueGameOver();
    RunFrames(1);
    EXPECT_EQ(play->Canon->CanonId, 0);
    EXPECT_EQ(data().CurrenCanon, 0);
}

TEST_F(PlayControllerTest, BackgroundsTakeTheirScalesAndDarkOnesBrightBullets) {
    const float scales[7] = {1.1f, 1.15f, 1.3f, 1.15f, 1.3f, 1.f, 1.f};
    for (int id = 0; id < 7; ++id) {
        play->SetBackground(id);
        EXPECT_FLOAT_EQ(play->Background->transform().localScale().x, scales[id]) << id;
    }
    struct Case {
        int background;
        int canon;
        int lowest, highest;  // bullet picture index range, inclusive
    };
    for (const Case& c :
         {Case{0, 0, 0, 2}, Case{1, 0, 1, 4}, Case{5, 7, 6, 6}, Case{6, 8, 8, 8},
          Case{6, 9, 10, 10}, Case{2, 7, 5, 5}, Case{3, 8, 7, 7}, Case{4, 9, 9, 9}}) {
        data().CurrenCanon = c.canon;
        for (int i = 0; i < 12; ++i) {
            play->SetBackground(c.background);
            int index = -1;
            for (int k = 0; k < static_cast<int>(play->BulletSprites.size()); ++k)
                if (play->BulletSprites[static_cast<size_t>(k)] == play->BulletSprite) index = k;
            EXPECT_GE(index, c.lowest) << c.background << "/" << c.canon;
            EXPECT_LE(index, c.highest) << c.background << "/" << c.canon;
        }
    }
}

TEST_F(PlayControllerTest, TheDailyRewardComesBackWithTheNextLocalDay) {
    const int64_t day = 738'100LL * Clock::kTicksPerDay;
    data().DailyRewardLastTime = day + (23 * 3600 + 59 * 60) * Clock::kTicksPerSecond;
    Clock::SetOverride(day + (23 * 3600 + 59 * 60 + 30) * Clock::kTicksPerSecond);
    EXPECT_FALSE(play->DailyRewardAvailable());
    Clock::SetOverride(day + Clock::kTicksPerDay);
    EXPECT_TRUE(play->DailyRewardAvailable());
    Clock::SetOverride(day - Clock::kTicksPerDay);
    EXPECT_TRUE(play->DailyRewardAvailable()) << "a clock set back a day is another date too";
    data().DailyRewardLastTime = 0;
    EXPECT_TRUE(play->DailyRewardAvailable());
}

TEST_F(PlayControllerTest, ComingBackDuringARunSavesButShowsNoDialog) {
    const int idle = dialogs().DialogIdleEarn()->ShowCount();
    const int daily = dialogs().DialogDailyReward()->ShowCount();
    data().LastOnlineTime = kNoon - 3600 * Clock::kTicksPerSecond;
    data().DailyRewardLastTime = 0;
    Play();
    world->SendApplicationPause(false);
    EXPECT_EQ(dialogs().DialogIdleEarn()->ShowCount(), idle);
    EXPECT_EQ(dialogs().DialogDailyReward()->ShowCount(), daily);
    EXPECT_TRUE(store.HasKey(Preference::DATA));
    play->GameStatus = Status::START;
    data().LastOnlineTime = kNoon - 3600 * Clock::kTicksPerSecond;
    world->SendApplicationPause(false);
    EXPECT_EQ(dialogs().DialogIdleEarn()->ShowCount(), idle + 1);
    EXPECT_EQ(dialogs().DialogDailyReward()->ShowCount(), daily + 1);
}

}  // namespace
