#include <gtest/gtest.h>

#include "../dialogs/DialogFixture.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Time.h"
#include "services/LocalServicesConfig.h"
#include "services/VideoCard.h"

namespace {

using Choice = LocalServicesConfig::Choice;

LocalServicesConfig& config() { return LocalServicesConfig::Current(); }

// The game with its ads controller; videos last one second on their card unless a test says
// otherwise, and the networks hold a video each.
class AdsControllerTest : public DialogFixture {
  protected:
    void SetUp() override {
        DialogFixture::SetUp();
        config().videoSeconds = 1.f;
        config().closeAfterSeconds = 0.4f;
    }

    // Empties the request network's handle with a failed load.
    void FailRequestNetwork() {
        const float delay = config().requestLoadSeconds;
        config().requestLoadFails = true;
        config().requestLoadSeconds = 0.f;
        ads().requestNetwork().LoadRewarded(config().rewardedUnitId);
        config().requestLoadFails = false;
        config().requestLoadSeconds = delay;
        ASSERT_EQ(ads().requestNetwork().state(), RequestAdNetwork::State::Failed);
    }

    // Shows a video that counts its callbacks in `calls`.
    void Show(int& calls) {
        ads().ShowReward([&calls] { ++calls; });
    }

    bool CardUp() { return ads().ShowingVideo(); }

    // Frames until the card goes (at most `limit`).
    int FramesUntilCardGoes(int limit = 200) {
        int frames = 0;
        while (CardUp() && frames < limit) {
            RunFrames(1);
            ++frames;
        }
        return frames;
    }
};

TEST_F(AdsControllerTest, NothingIsReadyOrShownWhileTestNoAdAvailable) {
    ASSERT_TRUE(ads().IsReady());
    ads().testNoAdAvailable = true;
    EXPECT_FALSE(ads().IsReady());
    int calls = 0;
    Show(calls);
    RunSeconds(2.f);
    EXPECT_FALSE(CardUp());
    EXPECT_EQ(ads().VideosShown(), 0);
    EXPECT_EQ(calls, 0);
    ads().testNoAdAvailable = false;
    EXPECT_TRUE(ads().IsReady());
}

TEST_F(AdsControllerTest,
       AWatchedVideoCallsBackOnceTheFrameAfterTheRewardWithTheGamePausedMeanwhile) {
    for (bool placementOnly : {true, false}) {
        SCOPED_TRACE(placementOnly ? "placement network" : "request network");
        if (placementOnly)
            FailRequestNetwork();
        else
            ads().requestNetwork().LoadRewarded(config().rewardedUnitId);
        config().placementAvailable = placementOnly;
        int calls = 0;
        Show(calls);
        ASSERT_TRUE(CardUp());
        EXPECT_EQ(ads().IsShow(), placementOnly);
        EXPECT_FLOAT_EQ(engine::Time::timeScale, 0.f) << "the game stands still";
        EXPECT_TRUE(world->System<engine::AudioSystem>().mixer().allPaused())
            << "and so does the sound";
        EXPECT_FALSE(ads().IsReady() && placementOnly) << "the one video is on screen";
        const int frames = FramesUntilCardGoes();
        EXPECT_NEAR(frames, 60, 2) << "a one-second video";
        EXPECT_EQ(calls, 0) << "the reward's frame does not call back yet";
        EXPECT_FLOAT_EQ(engine::Time::timeScale, 1.f);
        EXPECT_FALSE(world->System<engine::AudioSystem>().mixer().allPaused());
        RunFrames(1);
        EXPECT_EQ(calls, 1);
        RunSeconds(2.f);
        EXPECT_EQ(calls, 1) << "exactly once";
        EXPECT_EQ(ads().RewardsPaid(), 1 + (placementOnly ? 0 : 1));
        config().placementAvailable = true;
    }
}

TEST_F(AdsControllerTest, ASkippedFailedOrClosedVideoNeverCallsBack) {
    struct Case {
        const char* name;
        Choice choice;
        bool pressClose;  // the player presses the card's close button
    };
    for (bool placementOnly : {true, false}) {
        for (const Case& c : {Case{"closed by the choice", Choice::Close, false},
                              Case{"failed to show", Choice::Fail, false},
                              Case{"closed with the button", Choice::Watch, true}}) {
            SCOPED_TRACE(std::string(c.name) +
                         (placementOnly ? " on the placement network" : " on the request network"));
            if (placementOnly)
                FailRequestNetwork();
            else
                ads().requestNetwork().LoadRewarded(config().rewardedUnitId);
            config().placementAvailable = placementOnly;
            config().choice = c.choice;
            const int shown = ads().VideosShown();
            int calls = 0;
            Show(calls);
            EXPECT_EQ(ads().VideosShown(), shown + 1);
            if (c.pressClose) {
                ASSERT_TRUE(CardUp());
                RunSeconds(0.2f);
                ads().videoCard()->ButtonClose->Press();
            }
            RunSeconds(2.f);
            EXPECT_FALSE(CardUp());
            EXPECT_EQ(calls, 0);
            EXPECT_FLOAT_EQ(engine::Time::timeScale, 1.f);
            config().choice = Choice::Watch;
            config().placementAvailable = true;
        }
    }
    EXPECT_EQ(ads().RewardsPaid(), 0);
}

TEST_F(AdsControllerTest, WithoutACardTemplateAVideoEndsUnwatchedAndPaysNothing) {
    ASSERT_EQ(ads().videoCard(), nullptr) << "the card is made by the first video";
    ads().VideoCardPrefab = nullptr;
    int calls = 0;
    Show(calls);
    RunSeconds(2.f);
    EXPECT_EQ(ads().videoCard(), nullptr);
    EXPECT_FALSE(CardUp());
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(ads().RewardsPaid(), 0);
    EXPECT_FLOAT_EQ(engine::Time::timeScale, 1.f);
}

TEST_F(AdsControllerTest, TheBackKeyClosesTheVideoEarlyAndReachesNothingBelow) {
    int calls = 0;
    Show(calls);
    ASSERT_TRUE(CardUp());
    RunSeconds(0.3f);
    PressBack();
    EXPECT_FALSE(CardUp());
    EXPECT_EQ(dialogs().GetNumberActiveDialog(), 0) << "the menu below did not hear the key";
    RunSeconds(1.f);
    EXPECT_EQ(calls, 0);
}

TEST_F(AdsControllerTest, AFailedRequestNetworkFallsBackToThePlacementNetworkWhicheverTheDraw) {
    config().requestLoadSeconds = 30.f;  // the fallback's new request is still loading meanwhile
    for (int i = 0; i < 8; ++i) {
        FailRequestNetwork();
        int calls = 0;
        Show(calls);
        ASSERT_TRUE(CardUp()) << i;
        EXPECT_TRUE(ads().IsShow()) << i;
        FramesUntilCardGoes();
        RunFrames(1);
        EXPECT_EQ(calls, 1) << i;
    }
}

TEST_F(AdsControllerTest, WithTheRequestNetworkAloneEveryShowUsesIt) {
    config().placementAvailable = false;
    for (int i = 0; i < 8; ++i) {
        ASSERT_TRUE(ads().IsReady());
        int calls = 0;
        Show(calls);
        ASSERT_TRUE(CardUp()) << i;
        EXPECT_FALSE(ads().IsShow()) << i;
        FramesUntilCardGoes();
        RunFrames(1);
        EXPECT_EQ(calls, 1) << i;
    }
}

TEST_F(AdsControllerTest, AClosedRequestVideoAsksForANewOneButAFailedLoadWaits) {
    config().placementAvailable = false;
    config().requestLoadSeconds = 0.5f;
    config().choice = Choice::Close;
    int calls = 0;
    Show(calls);
    FramesUntilCardGoes();
    EXPECT_EQ(ads().requestNetwork().state(), RequestAdNetwork::State::Loading)
        << "closed: requested again";
    RunSeconds(0.6f);
    EXPECT_TRUE(ads().IsReady());
    EXPECT_EQ(calls, 0);

    FailRequestNetwork();
    RunSeconds(5.f);
    EXPECT_EQ(ads().requestNetwork().state(), RequestAdNetwork::State::Failed)
        << "no retry on its own";
    EXPECT_FALSE(ads().IsReady());
}

TEST_F(AdsControllerTest, OfTwoShowsBeforeTheRewardOnlyTheSecondCallbackRuns) {
    int first = 0, second = 0;
    Show(first);
    Show(second);  // while the first video is on its card
    FramesUntilCardGoes();
    RunFrames(2);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(ads().VideosShown(), 1);
}

}  // namespace
