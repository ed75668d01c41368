#include <gtest/gtest.h>

#include <cmath>

#include "PlayStageFixture.h"
#include "data/GameColor.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"

namespace {

using engine::Vec2;

class BallTest : public PlayStageFixture {
  protected:
    // A ball sliding in from the left wall at the field's usual height.
    Ball* SlideIn(int size = 1, int hearth = 5) {
        Ball* ball = BaseController::InstantiatePrefab<Ball>(DATA_RESOURCES::PREFAB::BALL);
        ball->transform().SetParent(&field->transform(), true);
        ball->InitBall(field, {-field->HorzExtent, 3.f}, true, -2.f * field->HorzExtent / 3.f, size,
                       hearth);
        field->Balls.emplace_back(ball);
        return ball;
    }
};

TEST_F(BallTest, InitialHitPointsAreAtLeastOne) {
    struct Case {
        int hearth;
        int origil;
        const char* text;
    };
    for (const Case& c : {Case{0, 1, "1"}, Case{1, 1, "1"}, Case{-4, 1, "1"}, Case{7, 7, "7"}}) {
        Ball* ball = MakeBall(0, c.hearth, {0.f, 2.f});
        EXPECT_EQ(ball->OrigilHearth, c.origil) << c.hearth;
        EXPECT_FLOAT_EQ(ball->Hearth, static_cast<float>(c.origil)) << c.hearth;
        EXPECT_EQ(ball->TextMesh->text, c.text) << c.hearth;
    }
}

TEST_F(BallTest, HitPointsShowAsTextScaleAndPaletteColour) {
    struct Case {
        float hearth;
        const char* text;
        float textScale;
        int colour;
    };
    const Case cases[] = {
        {5.f, "5", 0.2f, 0},        {5.5f, "6", 0.2f, 1},         {2.5f, "3", 0.2f, 0},
        {640.f, "640", 0.2f, 7},    {641.f, "641", 0.2f, 8},      {999.5f, "1000", 0.2f, 8},
        {1000.f, "1000", 0.14f, 8}, {10000.f, "10000", 0.12f, 8},
    };
    Ball* ball = MakeBall(2, 20000, {0.f, 2.f});
    for (const Case& c : cases) {
        ball->SetHearth(c.hearth);
        EXPECT_EQ(ball->TextMesh->text, c.text) << c.hearth;
        EXPECT_FLOAT_EQ(Ball::NumberScale(c.hearth), c.textScale) << c.hearth;
        EXPECT_LE(ball->TextMesh->transform().localScale().x, c.textScale) << c.hearth;
        EXPECT_EQ(ball->SpriteRenderer->color, GameColor::GAME_COLOR[static_cast<size_t>(c.colour)])
            << c.hearth;
    }
}

TEST_F(BallTest, SizeSetsTheWorldRadiusAsAShareOfTheHalfWidth) {
    const float shares[] = {0.14f, 0.2f, 0.3f, 0.44f};
    for (int size = 0; size < 4; ++size) {
        Ball* ball = MakeBall(size, 3, {0.f, 2.f});
        const float radius = ball->CircleCollider2D->radius() * ball->transform().localScale().x;
        EXPECT_NEAR(radius, shares[size] * field->HorzExtent, 1e-5f) << size;
    }
}

TEST_F(BallTest, SurvivalScoreCountsOnlyTheHitPointsTakenAndBleedWaitsForPlay) {
    play->SurvivalMode = true;
    play->PlayUI->Score = 0;
    Ball* idle = MakeBall(1, 10, {0.f, 2.f});
    idle->Bleed(3.f);
    EXPECT_FLOAT_EQ(idle->Hearth, 10.f) << "no damage outside play";
    Play();
    struct Case {
        int hearth;
        int added;
    };
    for (const Case& c : {Case{2, 0}, Case{5, 2}, Case{10, 3}}) {
        Ball* ball = MakeBall(0, c.hearth, {0.f, 2.f});
        const int before = play->PlayUI->Score;
        ball->Bleed(3.f);
        // A burst in survival adds 2 of its own.
        const int burstBonus = c.hearth <= 3 ? 2 : 0;
        EXPECT_EQ(play->PlayUI->Score - before, c.added + burstBonus) << c.hearth;
    }
}

TEST_F(BallTest, PauseDuringTheSlideInThenResumeFinishesTheSlideAndStartsPhysics) {
    Play();
    Ball* ball = SlideIn();
    const float endX = -2.f * field->HorzExtent / 3.f;
    RunSeconds(0.3f);
    ball->Pause();
    const float pausedX = ball->transform().position().x;
    RunSeconds(1.f);
    EXPECT_FLOAT_EQ(ball->transform().position().x, pausedX) << "frozen while paused";
    EXPECT_TRUE(ball->CircleCollider2D->isTrigger());
    ball->Resume();
    RunSeconds(0.62f);
    EXPECT_NEAR(ball->transform().position().x, endX, 0.05f);
    EXPECT_FALSE(ball->CircleCollider2D->isTrigger()) << "in physics play after the slide";
    EXPECT_FLOAT_EQ(ball->Rigidbody2D->gravityScale(), 0.7f);
}

TEST_F(BallTest, ResumeRestoresVelocityAndTheSpinGoesOnFromWhereItStopped) {
    Play();
    Ball* ball = MakeBall(2, 50, {0.f, 3.f});
    ball->Rigidbody2D->SetVelocity({1.5f, 0.f});
    RunSeconds(0.5f);
    const Vec2 velocity = ball->Rigidbody2D->velocity();
    const float angle = ball->transform().localRotation();
    ball->Pause();
    RunSeconds(2.f);
    EXPECT_FLOAT_EQ(ball->transform().localRotation(), angle);
    EXPECT_TRUE(ball->Rigidbody2D->isKinematic());
    ball->Pause();  // a second pause keeps the first one's saved state
    ball->Resume();
    EXPECT_FALSE(ball->Rigidbody2D->isKinematic());
    EXPECT_FLOAT_EQ(ball->Rigidbody2D->velocity().x, velocity.x);
    EXPECT_FLOAT_EQ(ball->Rigidbody2D->velocity().y, velocity.y);
    EXPECT_FALSE(ball->CircleCollider2D->isTrigger());
    RunFrames(2);
    EXPECT_GT(ball->transform().localRotation(), angle);
}

TEST_F(BallTest, OnlyABallReachingBetweenTheWallsCountsAsOnTheField) {
    Ball* ball = MakeBall(1, 5, {0.f, 2.f});
    const float reach = field->HorzExtent + ball->WorldRadius();
    struct Case {
        float x;
        bool on;
    };
    for (const Case& c : {Case{0.f, true}, Case{reach - 0.01f, true}, Case{-(reach - 0.01f), true},
                          Case{reach + 0.01f, false}, Case{-(reach + 0.01f), false}}) {
        ball->transform().SetPosition({c.x, 2.f});
        EXPECT_EQ(ball->OnFrameGame(), c.on) << c.x;
    }
}

TEST_F(BallTest, FloorContactsGiveTheSameBounceEveryTime) {
    Play();
    play->Canon->BoxCollider2D->SetEnabled(false);  // the ball falls where the cannon stands
    Ball* ball = MakeBall(3, 500, {0.f, 1.f});
    float peaks[3] = {-100.f, -100.f, -100.f};
    int bounce = 0;
    float lastVy = 0.f;
    for (int frame = 0; frame < 60 * 12 && bounce < 3; ++frame) {
        RunFrames(1);
        const float vy = ball->Rigidbody2D->velocity().y;
        if (lastVy > 0.f && vy <= 0.f) peaks[bounce++] = ball->transform().position().y;
        lastVy = vy;
    }
    ASSERT_EQ(bounce, 3);
    EXPECT_NEAR(peaks[1], peaks[0], 0.05f);
    EXPECT_NEAR(peaks[2], peaks[1], 0.05f);
    // The largest balls climb to about two thirds of the field's height (top of the ball).
    const float top = peaks[2] + ball->WorldRadius();
    const float share = (top + field->VertExtent) / (2.f * field->VertExtent);
    EXPECT_GT(share, 0.6f);
    EXPECT_LT(share, 0.75f);
}

TEST_F(BallTest, DestroyBallFadesOutThenRemovesTheBall) {
    Ball* ball = MakeBall(0, 3, {0.f, 2.f});
    engine::Ref<Ball> ref(ball);
    ball->DestroyBall();
    RunSeconds(0.15f);
    ASSERT_TRUE(ref);
    EXPECT_GT(ball->SpriteRenderer->color.a, 0.f);
    EXPECT_LT(ball->SpriteRenderer->color.a, 1.f);
    EXPECT_FLOAT_EQ(ball->TextMesh->color.a, ball->SpriteRenderer->color.a);
    RunSeconds(0.25f);
    EXPECT_FALSE(ref);
}

TEST_F(BallTest, EveryNumberFitsInsideItsBallAndShortOnesKeepTheirFullSize) {
    Ball* ball = MakeBall(0, 20000, {0.f, 2.f});
    const float diameter = 2.f * ball->CircleCollider2D->radius();
    const float figures[] = {1.f,    9.f,    88.f,    99.f,    100.f,    999.f,    1000.f,
                             8888.f, 9999.f, 10000.f, 99999.f, 100000.f, 999999.f, 12345678.f};
    for (float h : figures) {
        ball->SetHearth(h);
        const float scale = ball->TextMesh->transform().localScale().x;
        const engine::Rect block = ball->TextMesh->localBounds();
        EXPECT_LE(block.width * scale, Ball::kNumberWidthShare * diameter + 1e-4f) << h;
        EXPECT_LE(block.height * scale, Ball::kNumberHeightShare * diameter + 1e-4f) << h;
        if (h < 100.f) {
            EXPECT_FLOAT_EQ(scale, Ball::NumberScale(h)) << h;
        }
        if (h < 1e6f) {
            EXPECT_GT(block.height * scale, 0.24f * diameter) << h << " stays large enough to read";
        }
    }
}

TEST_F(BallTest, TheNumberStaysUprightWhileTheBallSpinsAndDrawsWithItsOwnBall) {
    Play();
    Ball* back = MakeBall(2, 96, {-0.5f, 2.f});
    Ball* front = MakeBall(2, 69, {0.f, 2.f});
    RunSeconds(2.f);
    EXPECT_GT(std::fabs(back->transform().rotation()), 60.f) << "the ball spins";
    EXPECT_NEAR(back->TextMesh->transform().rotation(), 0.f, 1e-3f);
    EXPECT_NEAR(front->TextMesh->transform().rotation(), 0.f, 1e-3f);
    // One order for a ball and its number; creation then draws back picture, back number,
    // front picture, front number.
    EXPECT_EQ(back->TextMesh->sortKey().order, back->SpriteRenderer->sortKey().order);
    EXPECT_LT(back->SpriteRenderer->sortKey().Packed(), back->TextMesh->sortKey().Packed());
    EXPECT_LT(back->TextMesh->sortKey().Packed(), front->SpriteRenderer->sortKey().Packed());
}

}  // namespace
