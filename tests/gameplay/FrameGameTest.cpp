#include <gtest/gtest.h>

#include <algorithm>

#include "PlayStageFixture.h"
#include "engine/render/TextMesh.h"
#include "gameplay/Coin.h"

namespace {

using engine::Vec2;

class FrameGameTest : public PlayStageFixture {
  protected:
    // Bursts every ball in the field, children included, until none is left; returns the bursts.
    int BurstAll() {
        int bursts = 0;
        for (int guard = 0; guard < 100 && !field->Balls.empty(); ++guard) {
            Ball* ball = field->Balls.front().Get();
            ball->Bleed(ball->Hearth);
            ++bursts;
        }
        return bursts;
    }
};

TEST_F(FrameGameTest, FloorAndWallsAreFittedToTheScreen) {
    const float h = field->HorzExtent;
    EXPECT_FLOAT_EQ(field->VertExtent, 5.f);
    EXPECT_FLOAT_EQ(h, 5.f * 720.f / 1280.f);
    EXPECT_FLOAT_EQ(field->Ground->size().x, 2.f * h);
    EXPECT_FLOAT_EQ(field->LeftFrame->size().y, 10.f);
    const float halfWall = field->LeftFrame->size().x * 0.5f;
    EXPECT_FLOAT_EQ(field->LeftFrame->transform().position().x + halfWall, -h);
    EXPECT_FLOAT_EQ(field->RightFrame->transform().position().x - halfWall, h);
}

TEST_F(FrameGameTest, ALargestBallOfTwentyBurstsIntoFifteenBallsAndEightCoins) {
    Play();
    BallsManager::CurrentBall = 1;
    Ball* ball = MakeBall(3, 20, {0.f, 1.f});
    ball->Bleed(20.f);
    ASSERT_EQ(field->Balls.size(), 2u);
    for (const auto& child : field->Balls) {
        EXPECT_EQ(child->Size, 2);
        EXPECT_EQ(child->OrigilHearth, 10);
    }
    EXPECT_EQ(field->Balls[0]->Rigidbody2D->gravityScale(), 0.7f) << "children are in play at once";
    // Halves round to even: 10 -> 5 -> 2 (2.5) -> coins.
    std::vector<int> seen;
    int bursts = 1;
    const int shotBefore = data().NumBallShoot;
    for (int guard = 0; guard < 100 && !field->Balls.empty(); ++guard) {
        Ball* next = field->Balls.front().Get();
        seen.push_back(next->OrigilHearth);
        next->Bleed(next->Hearth);
        ++bursts;
    }
    EXPECT_EQ(bursts, 15);
    EXPECT_EQ(data().NumBallShoot - shotBefore, 14);
    EXPECT_EQ(field->Coins.size(), 8u);
    EXPECT_EQ(BallsManager::CurrentBall, 15) << "the weight of a largest ball";
    EXPECT_EQ(std::count(seen.begin(), seen.end(), 5), 4);
    EXPECT_EQ(std::count(seen.begin(), seen.end(), 2), 8);
}

TEST_F(FrameGameTest, ASmallBallOfOneHitPointSplitsIntoTwoOfOne) {
    Play();
    MakeBall(1, 1, {0.f, 1.f})->Bleed(1.f);
    ASSERT_EQ(field->Balls.size(), 2u);
    EXPECT_EQ(field->Balls[0]->OrigilHearth, 1);
    EXPECT_EQ(field->Balls[1]->OrigilHearth, 1);
}

TEST_F(FrameGameTest, ChildrenBornAtAWallTouchItFromInside) {
    Play();
    const float h = field->HorzExtent;
    for (float side : {-1.f, 1.f}) {
        field->Balls.clear();
        Ball* ball = MakeBall(2, 8, {side * (h - 0.1f), 1.f});
        ball->SetHearth(0.f);
        ASSERT_EQ(field->Balls.size(), 2u);
        for (const auto& child : field->Balls) {
            const float edge =
                side * (std::fabs(child->transform().position().x) + child->WorldRadius());
            EXPECT_NEAR(edge, side * h, 1e-4f) << side;
            EXPECT_FLOAT_EQ(child->transform().position().y, 1.f);
        }
    }
}

TEST_F(FrameGameTest, ASecondBurstReportForTheSameBallChangesNothing) {
    Play();
    Ball* ball = MakeBall(0, 4, {0.f, 1.f});
    const int shot = data().NumBallShoot;
    ball->SetHearth(0.f);
    ball->SetHearth(0.f);
    ball->Bleed(5.f);
    EXPECT_EQ(field->Coins.size(), 1u);
    EXPECT_EQ(data().NumBallShoot, shot + 1);
}

TEST_F(FrameGameTest, LossesSinceTheLastClearLowerTheHitPointCap) {
    Play();
    struct Case {
        int lose;
        int minHP;
        int maxHP;
        int lowest;
        int highest;  // exclusive
    };
    const Case cases[] = {
        {0, 3, 21, 3, 21},  {12, 3, 21, 3, 18},   {15, 3, 21, 3, 16}, {20, 3, 21, 3, 14},
        {25, 3, 21, 3, 10}, {25, 12, 20, 12, 13},  // a cap below the floor draws the floor
    };
    for (const Case& c : cases) {
        data().NumLose = c.lose;
        int lo = 1 << 30, hi = -1;
        for (int i = 0; i < 200; ++i) {
            field->SpawnBall(c.minHP, c.maxHP, 0);
            Ball* ball = field->Balls.back().Get();
            lo = std::min(lo, ball->OrigilHearth);
            hi = std::max(hi, ball->OrigilHearth);
            engine::Destroy(ball->gameObject());
            field->Balls.pop_back();
        }
        EXPECT_GE(lo, c.lowest) << c.lose;
        EXPECT_LT(hi, c.highest) << c.lose;
        EXPECT_EQ(hi, c.highest - 1) << c.lose << ": the whole range is used";
        RunFrames(1);
    }
}

TEST_F(FrameGameTest, ANewBallSlidesInFromAWallAndWaitsWhileNotPlaying) {
    field->SpawnBall(2, 5, 1);  // status START
    ASSERT_EQ(field->Balls.size(), 1u);
    Ball* ball = field->Balls[0].Get();
    EXPECT_TRUE(ball->IsPaused());
    EXPECT_FALSE(ball->OnFrameGame() &&
                 std::fabs(ball->transform().position().x) < field->HorzExtent - 0.5f);
    EXPECT_EQ(BallsManager::CurrentBall, 1);
    Play();
    field->SpawnBall(2, 5, 1);
    Ball* second = field->Balls[1].Get();
    EXPECT_FALSE(second->IsPaused());
    const float y = second->transform().position().y + second->CircleCollider2D->radius();
    EXPECT_GE(y, field->VertExtent * 0.5f);
    EXPECT_LE(y, field->VertExtent * 0.8f);
    RunSeconds(0.88f);
    EXPECT_TRUE(second->CircleCollider2D->isTrigger()) << "still sliding";
    EXPECT_NEAR(std::fabs(second->transform().position().x), 2.f * field->HorzExtent / 3.f, 0.02f);
    RunSeconds(0.1f);
    EXPECT_FALSE(second->CircleCollider2D->isTrigger()) << "in play after 0.9 s";
}

TEST_F(FrameGameTest, ABallBuiltIntoABurstOnesMemorySlidesInLikeANewBall) {
    Play();
    Ball* old = MakeBall(1, 4, {0.f, 1.f});
    RunFrames(20);    // spinning
    old->Bleed(1.f);  // its hit pulse running
    old->Pause();     // frozen: kinematic, trigger, tweens paused
    const engine::Ref<Ball> oldRef(old);
    old->Bleed(3.f);
    RunFrames(1);
    ASSERT_FALSE(oldRef);

    field->SpawnBall(7, 8, 2);
    Ball* ball = field->Balls.back().Get();
    ASSERT_EQ(ball, old) << "made in the burst ball's memory";
    EXPECT_FALSE(oldRef) << "a handle to the burst ball never reaches the new one";
    EXPECT_FALSE(ball->IsPaused());
    EXPECT_EQ(ball->Size, 2);
    EXPECT_EQ(ball->Hearth, 7.f);
    EXPECT_EQ(ball->TextMesh->text, "7");
    EXPECT_TRUE(ball->CircleCollider2D->isTrigger());
    EXPECT_FALSE(ball->Rigidbody2D->isKinematic());
    EXPECT_EQ(ball->Rigidbody2D->gravityScale(), 0.f);
    const Vec2 scale = ball->transform().localScale();
    RunSeconds(0.5f);
    EXPECT_EQ(ball->transform().localScale(), scale) << "no pulse of the burst ball";
    EXPECT_EQ(ball->transform().rotation(), 0.f) << "no spin before it is in play";
    RunSeconds(0.45f);
    EXPECT_FALSE(ball->CircleCollider2D->isTrigger()) << "in play after its own slide";
    EXPECT_EQ(ball->Rigidbody2D->gravityScale(), 0.7f);
}

// A level whose whole plan is spawned: one ball of weight 3.
class LevelClearTest : public FrameGameTest {
  protected:
    void StartPlannedLevel() {
        data().CurrentLevel = 0;
        Play();
        BallsManager& plan = *play->BallsManager;
        plan.NumberOfBallToSpawn = 1;
        plan.CurrentBallIndex = 1;
        BallsManager::TotalBallInLevel = 3;
        BallsManager::CurrentBall = 1;
        play->SetLevelStat(3);
    }
};

TEST_F(LevelClearTest, PercentStopsAt99UntilTheLastBurstClearsTheLevel) {
    StartPlannedLevel();
    MakeBall(1, 2, {0.f, 1.f})->Bleed(2.f);
    EXPECT_EQ(play->PlayUI->Score, 99);
    field->Balls[0]->Bleed(5.f);
    EXPECT_EQ(play->PlayUI->Score, 99);
    EXPECT_EQ(play->GameStatus, Status::PLAYING);
    field->Balls[0]->Bleed(5.f);
    EXPECT_EQ(play->PlayUI->Score, 100);
    EXPECT_EQ(play->GameStatus, Status::WAIT);
}

TEST_F(LevelClearTest, AnEmptyFieldDoesNotClearWhileThePlanHasBallsLeft) {
    StartPlannedLevel();
    play->BallsManager->CurrentBallIndex = 0;
    MakeBall(0, 1, {0.f, 1.f})->Bleed(1.f);
    EXPECT_TRUE(field->Balls.empty());
    EXPECT_EQ(play->GameStatus, Status::PLAYING);
}

TEST_F(LevelClearTest, OnABossLevelBurstsNeitherMoveTheBarNorClearTheLevel) {
    StartPlannedLevel();
    play->BossFighting = true;
    MakeBall(0, 1, {0.f, 1.f})->Bleed(1.f);
    EXPECT_EQ(play->PlayUI->Score, 0);
    EXPECT_EQ(play->GameStatus, Status::PLAYING);
}

TEST_F(FrameGameTest, ResetRemovesCoinsAndTheBossButNotBalls) {
    Play();
    field->SpawnCoin({0.f, 0.f});
    field->SpawnCoin({1.f, 0.f});
    MakeBall(1, 3, {0.f, 2.f});
    field->ReSet();
    RunFrames(1);
    EXPECT_TRUE(field->Coins.empty());
    EXPECT_EQ(LiveBalls(), 1);
}

}  // namespace
