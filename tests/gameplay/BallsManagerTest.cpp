#include <gtest/gtest.h>

#include <limits>
#include <numeric>

#include "PlayStageFixture.h"
#include "data/RecordRanges.h"
#include "engine/physics/BoxCollider2D.h"

namespace {

class BallsManagerTest : public PlayStageFixture {
  protected:
    BallsManager& plan() { return *play->BallsManager; }
};

TEST_F(BallsManagerTest, PlansAlternateSmallAndBigBallsInACycleOfTenLevels) {
    struct Case {
        int level;  // CurrentLevel, 0-based
        int length;
        float wait;
        bool largest;  // weight 15 may occur
    };
    const Case cases[] = {{0, 6, 2.5f, false}, {1, 7, 3.f, false},  {2, 8, 3.5f, false},
                          {3, 9, 3.5f, true},  {8, 14, 3.5f, true}, {10, 6, 3.5f, true},
                          {18, 14, 3.5f, true}};
    for (const Case& c : cases) {
        data().CurrentLevel = c.level;
        bool sawLargest = false;
        for (int round = 0; round < 20; ++round) {
            plan().SetLevelStats();
            ASSERT_EQ(plan().NumberOfBallToSpawn, c.length) << c.level;
            ASSERT_EQ(static_cast<int>(plan()._normalSpawnBall.size()), c.length);
            for (int i = 0; i < c.length; ++i) {
                const int w = plan()._normalSpawnBall[static_cast<size_t>(i)];
                if (i % 2 == 0)
                    EXPECT_TRUE(w == 1 || w == 3) << c.level << " at " << i;
                else
                    EXPECT_TRUE(w == 7 || (c.largest && w == 15)) << c.level << " at " << i;
                sawLargest = sawLargest || w == 15;
            }
            EXPECT_EQ(
                BallsManager::TotalBallInLevel,
                std::accumulate(plan()._normalSpawnBall.begin(), plan()._normalSpawnBall.end(), 0));
            EXPECT_EQ(BallsManager::CurrentBall, 0);
        }
        EXPECT_EQ(sawLargest, c.largest) << c.level;
        EXPECT_FLOAT_EQ(plan().waitTime, c.wait) << c.level;
    }
}

TEST_F(BallsManagerTest, HitPointRangesOfTheWorkedExamples) {
    struct Case {
        int level;
        float power;
        int speed;
        int max;
        float factor;
    };
    for (const Case& c : {Case{0, 1.f, 5, 4, 1.2f}, Case{5, 1.f, 5, 22, 1.3f}}) {
        data().CurrentLevel = c.level;
        data().FirePower = c.power;
        data().FireSpeed = c.speed;
        Play();
        plan().Spawn();
        EXPECT_FLOAT_EQ(plan()._t2, c.factor) << c.level;
        EXPECT_EQ(plan().MaxHearth(), c.max) << c.level;
    }
}

TEST_F(BallsManagerTest, AtTheTopOfTheRecordsRangesThePlanIsWholeAndHitPointsStopAtTheIntMax) {
    data().CurrentLevel = RecordRanges::MAX_LEVEL;
    data().FirePower = RecordRanges::MAX_FIRE_POWER;
    data().FireSpeed = RecordRanges::MAX_FIRE_SPEED;
    Play();
    plan().Spawn();
    EXPECT_EQ(plan().NumberOfBallToSpawn, (RecordRanges::MAX_LEVEL + 1) % 10 + 5);
    EXPECT_GT(BallsManager::TotalBallInLevel, 0);
    // The level's own term alone (100000^2 / 3) is beyond an int.
    EXPECT_EQ(plan().MaxHearth(), std::numeric_limits<int>::max());
}

TEST_F(BallsManagerTest, TheFactorIsDrawnAnewOnceTheFirstBallsAreOut) {
    data().CurrentLevel = 48;  // level 49: power ratio 40/49
    Play();
    plan().Spawn();
    EXPECT_FLOAT_EQ(plan()._t2, 1.3f);
    BallsManager::CurrentBall = 11;
    RunSeconds(1.6f);  // the first spawn, then the next pass begins
    EXPECT_GE(plan()._t2, 1.62f);
    EXPECT_LE(plan()._t2, 1.65f);

    data().CurrentLevel = 20;  // level 21, ratio 90/21: between 1 and the level, the factor is kept
    data().FireSpeed = 10;
    plan().Spawn();
    BallsManager::CurrentBall = 11;
    RunSeconds(1.6f);
    EXPECT_FLOAT_EQ(plan()._t2, 1.3f);
}

TEST_F(BallsManagerTest, SpawnsFirstAfterOneAndAHalfSecondsThenEveryWait) {
    data().CurrentLevel = 0;
    play->StartGame();
    play->Canon->BoxCollider2D->SetEnabled(
        false);  // no game over from a ball rolling to the middle
    RunSeconds(1.45f);
    EXPECT_EQ(plan().CurrentBallIndex, 0);
    RunSeconds(0.1f);
    EXPECT_EQ(plan().CurrentBallIndex, 1);
    EXPECT_EQ(field->Balls.size(), 1u);
    RunSeconds(2.35f);
    EXPECT_EQ(plan().CurrentBallIndex, 1);
    RunSeconds(0.2f);
    EXPECT_EQ(plan().CurrentBallIndex, 2);
}

TEST_F(BallsManagerTest, HoldsBackWhileNotPlayingOrWhileTheFieldIsCrowded) {
    data().CurrentLevel = 0;
    play->StartGame();
    play->GameStatus = Status::WAIT;
    RunSeconds(5.f);
    EXPECT_EQ(plan().CurrentBallIndex, 0) << "passes run but spawn nothing";
    play->GameStatus = Status::PLAYING;
    for (int i = 0; i < 8; ++i) MakeBall(0, 1, {0.f, 20.f + static_cast<float>(i)})->Pause();
    RunSeconds(3.f);
    EXPECT_EQ(plan().CurrentBallIndex, 0) << "eight balls on the field";
    field->Balls.clear();
    RunSeconds(2.6f);
    EXPECT_EQ(plan().CurrentBallIndex, 1);
}

}  // namespace
