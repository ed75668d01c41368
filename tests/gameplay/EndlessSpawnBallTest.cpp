#include <gtest/gtest.h>

#include "PlayStageFixture.h"
#include "bosses/Boss.h"
#include "dialogs/DialogGameOver.h"
#include "engine/ui/Text.h"
#include "gameplay/EndlessSpawnBall.h"
#include "screens/MenuUI.h"

namespace {

class EndlessSpawnBallTest : public PlayStageFixture {
  protected:
    EndlessSpawnBall& spawner() { return *play->EndlessSpawnBall; }
    void StartSurvival() {
        play->SurvivalMode = true;
        play->StartGame();
        // Balls fall where they like; the run must not end on the cannon.
        play->Canon->TimeImmortal = 1000.f;
    }
};

TEST_F(EndlessSpawnBallTest, ASurvivalRunStartsWithOneBallOfTheFirePowerAndRampsEveryTenSeconds) {
    StartSurvival();
    ASSERT_EQ(field->Balls.size(), 1u);
    EXPECT_EQ(field->Balls[0]->OrigilHearth, 1) << "[1, 1) with fire power 1";
    EXPECT_FALSE(play->BossFighting);
    EXPECT_FALSE(field->Boss);
    EXPECT_FLOAT_EQ(spawner().Number, 1.5f);
    RunSeconds(2.45f);
    EXPECT_EQ(LiveBalls(), 1);
    RunSeconds(0.1f);
    EXPECT_EQ(LiveBalls(), 2) << "every 2.5 s";
    const Ball* second = field->Balls.back().Get();
    EXPECT_GE(second->OrigilHearth, 2);
    EXPECT_LT(second->OrigilHearth, 7) << "[2, 7): 1.5 x 1 x 5 truncated";
    RunSeconds(7.5f);
    EXPECT_FLOAT_EQ(spawner().Number, 1.9f) << "x = 5 steps by 0.4";
}

TEST_F(EndlessSpawnBallTest, NineBallsSpawnNothingAndEightOneMore) {
    Play();
    play->SurvivalMode = true;
    for (int i = 0; i < 9; ++i) MakeBall(0, 100, {-2.f + 0.5f * i, 2.f});
    spawner().SpawnPass();
    EXPECT_EQ(field->Balls.size(), 9u);
    engine::Destroy(field->Balls.back()->gameObject());
    field->Balls.pop_back();
    spawner().SpawnPass();
    EXPECT_EQ(field->Balls.size(), 9u);
    // Not while the run is over (the second-chance dialog, a game over).
    field->Balls.pop_back();
    play->GameStatus = Status::GAMEOVER;
    spawner().SpawnPass();
    EXPECT_EQ(field->Balls.size(), 8u);
}

TEST_F(EndlessSpawnBallTest, TheMultiplierStepShrinksAsTheUpgradesGrow) {
    struct Case {
        float x, step;
    };
    for (const Case& c : {Case{5.f, 0.4f}, Case{10.f, 0.4f}, Case{10.5f, 0.3f}, Case{80.f, 0.3f},
                          Case{81.f, 0.2f}, Case{200.f, 0.2f}, Case{300.f, 0.1f}})
        EXPECT_FLOAT_EQ(EndlessSpawnBall::MultiplierStep(c.x), c.step) << c.x;
    data().FirePower = 10.f;
    data().FireSpeed = 30;
    StartSurvival();
    RunSeconds(10.05f);
    EXPECT_FLOAT_EQ(spawner().Number, 1.6f);
    // The ramp goes on while the run is over; a new run starts again from 1.5.
    play->GameStatus = Status::GAMEOVER;
    RunSeconds(10.f);
    EXPECT_FLOAT_EQ(spawner().Number, 1.7f);
    play->ContinueGameOver();
    RunFrames(1);
    StartSurvival();
    EXPECT_FLOAT_EQ(spawner().Number, 1.5f);
}

TEST_F(EndlessSpawnBallTest, BurstsScoreAndTheLostRunStoresTheBestScore) {
    data().HighScore = 1;
    StartSurvival();
    Ball* first = field->Balls[0].Get();
    RunSeconds(1.f);
    first->Bleed(first->Hearth);
    EXPECT_GT(play->PlayUI->Score, 0);
    for (int guard = 0; guard < 50 && !field->Balls.empty(); ++guard)
        field->Balls.front()->Bleed(field->Balls.front()->Hearth);
    const int score = play->PlayUI->Score;
    EXPECT_GE(score, 2) << "a burst scores 2";
    data().FirstDie = true;
    play->Canon->TimeImmortal = 0.f;
    play->GameOver();
    EXPECT_EQ(data().HighScore, score);
    EXPECT_EQ(data().NumLose, 0) << "a survival loss is no level loss";
    play->ContinueGameOver();
    RunSeconds(6.f);
    EXPECT_EQ(LiveBalls(), 0) << "the spawner stops with the lost run";
}

}  // namespace

namespace {

// A stored record whose best score is negative or past what the record holds (held at the end).
class StoredHighScoreTest : public PlayStageFixture {
  protected:
    engine::KeyValueStore& StoreInUse() override {
        static engine::MemoryKeyValueStore stored;
        return stored;
    }
};

TEST_F(StoredHighScoreTest, ANegativeOrAbsurdBestScoreLoadsAsTheRecordRulesSay) {
    struct Case {
        const char* stored;
        int loaded;
    };
    for (const Case& c :
         {Case{"-5", 0}, Case{"99999999999999", 2147483647}, Case{"2147483647", 2147483647}}) {
        std::string xml =
            "<?xml version=\"1.0\" encoding=\"utf-8\"?><DataGame><CurrentLevel>12"
            "</CurrentLevel><HighScore>";
        xml += c.stored;
        xml += "</HighScore></DataGame>";
        StoreInUse().SetString(Preference::DATA, xml);
        Preference::ResetForTests();
        EXPECT_EQ(data().HighScore, c.loaded) << c.stored;
        EXPECT_EQ(data().CurrentLevel, 12) << c.stored;
        // The menu shows it and a survival run plays on from it.
        play->SetGameStatus(Status::START);
        RunFrames(2);
        EXPECT_FALSE(play->MenuUI->TextHighScore->text().empty());
        play->SurvivalMode = true;
        play->StartGame();
        play->Canon->TimeImmortal = 100.f;
        RunSeconds(3.f);
        EXPECT_GE(data().HighScore, c.loaded);
        play->GameOver();
        play->ContinueGameOver();
        RunFrames(2);
        play->SurvivalMode = false;
    }
}

}  // namespace
