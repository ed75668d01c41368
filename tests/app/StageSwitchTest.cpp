#include <gtest/gtest.h>

#include "app/GameController.h"
#include "app/ScreenManager.h"
#include "audio/AudioController.h"
#include "content/stages/Stages.h"
#include "data/Preference.h"
#include "dialogs/DialogManager.h"
#include "engine/core/World.h"
#include "engine/util/Clock.h"
#include "gameplay/PlayController.h"
#include "services/AdsController.h"
#include "services/AnalyticsController.h"
#include "support/CountingStore.h"

using engine::World;
using State = ScreenManager::StateGame;

namespace {

int g_opens = 0;
int g_closes = 0;

// Counts the stage manager's calls on the play stage's controller.
struct SpyPlayController : PlayController {
    void OnStageOpen() override {
        ++g_opens;
        PlayController::OnStageOpen();
    }
    void OnStageClose() override {
        ++g_closes;
        PlayController::OnStageClose();
    }
};

class StageSwitchTest : public ::testing::Test {
  protected:
    void SetUp() override {
        g_opens = g_closes = 0;
        Preference::ResetForTests();
        content::RegisterStages();
        World::RegisterStage(ScreenManager::PLAY_STAGE, [](World& w) {
            w.CreateObject("PlayController")->AddComponent<SpyPlayController>();
        });
        world.LoadStageNow(content::kFirstStage);
        Preference::Instance();  // the first access stores the defaults
    }
    void TearDown() override {
        content::RegisterStages();
        Preference::ResetForTests();
        engine::Clock::SetOverride(0);
    }
    ScreenManager& screens() { return *GameController::ScreenManager; }

    CountingStore store;
    World world;
};

TEST_F(StageSwitchTest, StartUpPublishesServicesAndOpensThePlayStage) {
    ASSERT_TRUE(GameController::ScreenManager);
    EXPECT_TRUE(GameController::DialogManager);
    EXPECT_TRUE(GameController::AudioController);
    EXPECT_TRUE(GameController::AdsController);
    EXPECT_TRUE(GameController::AnalyticsController);
    world.RunFrames(1);
    EXPECT_EQ(screens().stateGame(), State::PLAY) << "the loader asks for the play stage at once";
    world.RunFrames(1);
    EXPECT_EQ(g_opens, 0) << "completion is noticed one frame after the load";
    world.RunFrames(1);
    EXPECT_EQ(g_opens, 1);
    ASSERT_TRUE(screens().PlayController);
    EXPECT_EQ(screens().currentStage(), screens().PlayController.Get());
    EXPECT_TRUE(GameController::Instance()) << "the root survives the stage load";
}

TEST_F(StageSwitchTest, ReopeningPlayClosesSavesAndOpensANewController) {
    world.RunFrames(3);
    engine::Ref<PlayController> first = screens().PlayController;
    const int writesBefore = store.writes;
    int callbacks = 0;
    screens().OpenStage(State::PLAY, [&] { ++callbacks; });
    EXPECT_EQ(g_closes, 1);
    EXPECT_EQ(store.writes, writesBefore + 1) << "closing the play stage saves the record";
    world.RunFrames(3);
    EXPECT_FALSE(first);
    EXPECT_EQ(callbacks, 1);
    EXPECT_EQ(g_opens, 2);
    EXPECT_NE(screens().PlayController.Get(), nullptr);
}

TEST_F(StageSwitchTest, ANewRequestCancelsTheRunningSwitch) {
    world.RunFrames(3);
    int firstCallbacks = 0, secondCallbacks = 0;
    screens().OpenStage(State::PLAY, [&] { ++firstCallbacks; });
    screens().OpenStage(State::PLAY, [&] { ++secondCallbacks; });
    EXPECT_EQ(g_closes, 2) << "the same current stage is told to close a second time";
    world.RunFrames(5);
    EXPECT_EQ(firstCallbacks, 0);
    EXPECT_EQ(secondCallbacks, 1);
    EXPECT_EQ(g_opens, 2);
}

TEST_F(StageSwitchTest, ACallbackThatRequestsAnotherStageSuppressesTheOpen) {
    world.RunFrames(3);
    World::RegisterStage(ScreenManager::MAIN_STAGE, [](World& w) { w.CreateObject("Main"); });
    screens().OpenStage(State::PLAY, [&] { screens().OpenStage(State::MAIN); });
    world.RunFrames(6);
    EXPECT_EQ(g_opens, 1) << "only the start-up open; the callback's request won";
    EXPECT_EQ(screens().stateGame(), State::MAIN);
}

TEST_F(StageSwitchTest, PauseAndResumeSaveTwiceEachAndStampOnlyThePause) {
    world.RunFrames(3);
    engine::Clock::SetOverride(638000000000000000);
    // Today's reward already shown: the return offers none (an offered one is saved as well).
    Preference::Instance().DataGame.DailyRewardLastTime = 638000000000000000;
    const int before = store.writes;
    world.SendApplicationPause(true);
    EXPECT_EQ(store.writes, before + 2) << "root and play control both save";
    EXPECT_EQ(Preference::Instance().DataGame.LastOnlineTime, 638000000000000000);
    engine::Clock::SetOverride(638000000100000000);
    world.SendApplicationPause(false);
    EXPECT_EQ(store.writes, before + 4);
    EXPECT_EQ(Preference::Instance().DataGame.LastOnlineTime, 638000000000000000);
    world.SendApplicationQuit();
    EXPECT_EQ(Preference::Instance().DataGame.LastOnlineTime, 638000000100000000);
}

TEST_F(StageSwitchTest, DestroyedRootIsSearchedAgain) {
    GameController* root = GameController::Instance();
    ASSERT_NE(root, nullptr);
    engine::Destroy(root->gameObject());
    world.RunFrames(1);
    EXPECT_EQ(GameController::Instance(), nullptr);
    world.CreateObject("Another")->AddComponent<GameController>();
    EXPECT_NE(GameController::Instance(), nullptr);
}

}  // namespace
