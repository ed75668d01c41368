#include <gtest/gtest.h>

#include "bot/FieldForecast.h"
#include "engine/physics/BoxCollider2D.h"
#include "gameplay/PlayStageFixture.h"

namespace {

using engine::Vec2;

// The bot's forecast against the game's own physics: a ball in play, watched for a while.
class FieldForecastTest : public PlayStageFixture {
  protected:
    Ball* Thrown(int size, Vec2 at, Vec2 velocity) {
        Ball* ball = MakeBall(size, 100000, at);
        ball->Rigidbody2D->SetVelocity(velocity);
        return ball;
    }
    float Floor() const { return field->Ground->bounds().max().y; }
};

TEST_F(FieldForecastTest, PredictsFallsFloorKicksAndWallBouncesAsThePhysicsPlaysThem) {
    struct Case {
        const char* what;
        int size;
        Vec2 at, velocity;
    };
    const Case cases[] = {
        {"a big ball falling and kicked off the floor", 3, {0.f, 1.f}, {0.9f, 0.f}},
        {"a small ball running into the right wall", 0, {2.f, -2.f}, {1.5f, 2.f}},
        {"a slow ball bouncing off the left wall", 1, {-1.8f, -1.f}, {-0.85f, 0.f}},
    };
    for (const Case& c : cases) {
        Play();
        play->Canon->TimeImmortal = 100.f;  // balls pass over the cannon without ending the run
        Ball* ball = Thrown(c.size, c.at, c.velocity);
        RunFrames(2);
        FieldForecast forecast;
        forecast.Capture(*field, *play->Canon);
        ASSERT_EQ(forecast.ballCount(), 1) << c.what;
        const FieldForecast::Motion motion = forecast.ball(0);
        float elapsed = 0.f;
        for (float t : {0.3f, 0.8f, 1.5f}) {
            // The forecast counts from the last physics step: step the same number of times.
            while (elapsed + 1e-4f < t) {
                RunFrames(1);
                elapsed += 1.f / 60.f;
            }
            const Vec2 real = ball->transform().position();
            const Vec2 predicted = forecast.PositionAt(motion, elapsed);
            EXPECT_NEAR(predicted.x, real.x, 0.12f) << c.what << " at " << t << " s";
            EXPECT_NEAR(predicted.y, real.y, 0.25f) << c.what << " at " << t << " s";
        }
        engine::Destroy(ball->gameObject());
        field->Balls.clear();
        RunFrames(1);
    }
}

TEST_F(FieldForecastTest, AWayThatPassesUnderALowBallIsNotSafe) {
    FieldForecast::Shape shape;
    shape.canonX = -2.f;
    const float floor = shape.floorTop;
    FieldForecast::Motion balls[1];
    // A size-1 ball just off the floor in the middle, rising slowly: low for a while.
    balls[0].position = {0.f, floor + 0.5625f + 0.05f};
    balls[0].velocity = {0.f, 1.f};
    balls[0].radius = 0.5625f;
    balls[0].kick = 5.86f;
    balls[0].inPlay = true;
    FieldForecast forecast;
    forecast.Set(shape, balls, 1);
    EXPECT_FLOAT_EQ(forecast.SafeTime(-2.f), FieldForecast::kHorizon) << "staying clear";
    EXPECT_LT(forecast.SafeTime(2.f), 0.1f) << "crossing under it";
    EXPECT_LT(forecast.SafeTime(0.f), 0.1f) << "going under it";
    // The same while the cannon is protected: nothing can end the run.
    forecast.Set(shape, balls, 1, 3.f);
    EXPECT_FLOAT_EQ(forecast.SafeTime(2.f), FieldForecast::kHorizon);
}

TEST_F(FieldForecastTest, ABallComingDownOnTheCannonLeavesItUntilTheLanding) {
    FieldForecast::Shape shape;
    shape.canonX = 0.f;
    FieldForecast::Motion balls[1];
    // A size-0 ball 2 units above the floor, straight above the cannon, at rest.
    balls[0].position = {0.f, shape.floorTop + 0.394f + 2.f};
    balls[0].radius = 0.394f;
    balls[0].kick = 5.37f;
    balls[0].inPlay = true;
    FieldForecast forecast;
    forecast.Set(shape, balls, 1);
    // It falls 2 units in about 0.76 s; the cannon's top is reached a little before.
    const float safe = forecast.SafeTime(0.f);
    EXPECT_GT(safe, 0.5f);
    EXPECT_LT(safe, 0.76f);
    EXPECT_FLOAT_EQ(forecast.SafeTime(2.f), FieldForecast::kHorizon) << "out of its way";
    ASSERT_TRUE(forecast.aim(0).reachable) << "and bullets reach it from below";
    EXPECT_NEAR(forecast.aim(0).x, 0.f, 1e-4f);
}

}  // namespace
