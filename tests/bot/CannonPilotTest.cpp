#include <gtest/gtest.h>

#include "bot/CannonPilot.h"
#include "bot/FieldForecast.h"
#include "gameplay/PlayStageFixture.h"

namespace {

class CannonPilotTest : public PlayStageFixture {};

TEST_F(CannonPilotTest, ABurstTargetIsForgottenEvenWhenANewBallIsMadeInItsMemory) {
    Play();
    play->Canon->TimeImmortal = 100.f;
    Ball* ball = MakeBall(0, 1, {0.f, 1.f});
    RunFrames(2);
    FieldForecast forecast;
    forecast.Capture(*field, *play->Canon);
    CannonPilot pilot;
    pilot.Choose(forecast, true);
    ASSERT_EQ(pilot.target(), ball);

    ball->Bleed(1.f);
    RunFrames(1);
    Ball* next = MakeBall(0, 5, {1.f, 1.f});
    ASSERT_EQ(next, ball) << "made in the burst ball's memory";
    EXPECT_EQ(pilot.target(), nullptr);
}

}  // namespace
