#pragma once
#include <gtest/gtest.h>

#include <memory>

#include "app/GameController.h"
#include "app/ScreenManager.h"
#include "audio/AudioController.h"
#include "content/Content.h"
#include "content/stages/Stages.h"
#include "data/DATA_RESOURCES.h"
#include "data/DataGameXml.h"
#include "data/Preference.h"
#include "data/RecordProblems.h"
#include "dialogs/DialogManager.h"
#include "dialogs/Popup.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/platform/Input.h"
#include "engine/platform/ScriptedInput.h"
#include "engine/render/RenderSystem.h"
#include "engine/store/MemoryKeyValueStore.h"
#include "engine/tween/TweenManager.h"
#include "engine/util/Clock.h"
#include "engine/util/Random.h"
#include "gameplay/Ball.h"
#include "gameplay/BallsManager.h"
#include "gameplay/FrameGame.h"
#include "gameplay/PlayController.h"
#include "screens/MenuUI.h"
#include "screens/PlayUI.h"
#include "weapons/Canon.h"
#include "weapons/FieldFinger.h"

// The game booted headless as it starts: the first stage, then the play stage opened (menu up,
// status START). The clock is pinned at noon.
class PlayStageFixture : public ::testing::Test {
  protected:
    using Status = PlayController::Game_Status;
    static constexpr int64_t kNoon =
        738'000LL * engine::Clock::kTicksPerDay + 12LL * 3600 * engine::Clock::kTicksPerSecond;

    static void SetUpTestSuite() {
        static bool registered = false;
        if (!registered) content::RegisterContent();
        registered = true;
    }

    void SetUp() override {
        engine::KeyValueStore::SetCurrent(&StoreInUse());
        Preference::ResetForTests();
        engine::Clock::SetOverride(kNoon);
        engine::Input::Reset();
        FieldFinger::Reset();
        engine::Random::Seed(7);
        // Today's reward taken an hour ago: no calendar over the menu unless a test asks for it.
        if (!dailyRewardDueAtBoot && data().DailyRewardLastTime == 0)
            data().DailyRewardLastTime = kNoon - 3600LL * engine::Clock::kTicksPerSecond;
        world = std::make_unique<engine::World>();
        world->System<engine::RenderSystem>().SetWindowSize(screen);
        content::RegisterStages();
        world->LoadStageNow(content::kFirstStage);
        world->RunFrames(4);
        ASSERT_TRUE(GameController::ScreenManager);
        play = GameController::ScreenManager->PlayController.Get();
        ASSERT_NE(play, nullptr);
        ASSERT_EQ(play->GameStatus, Status::START);
        field = play->FrameGame.Get();
        ASSERT_NE(field, nullptr);
    }

    void TearDown() override {
        world.reset();
        engine::Screen::width = 720;
        engine::Screen::height = 1280;
        engine::Input::Reset();
        FieldFinger::Reset();
        engine::Clock::SetOverride(0);
        Preference::ResetForTests();
        engine::KeyValueStore::SetCurrent(nullptr);
    }

    // Whether the record's daily reward is due when the stage opens (set before SetUp).
    bool dailyRewardDueAtBoot = false;
    // The window the game starts in (set before SetUp); the screen is its letterboxed part.
    engine::SizeInt screen{720, 1280};

    static DataGame& data() { return Preference::Instance().DataGame; }
    // Frames as the application runs them: the pointers' frame first (scripted touches apply).
    void RunFrames(int frames) {
        for (int i = 0; i < frames; ++i) {
            engine::Input::BeginFrame();
            world->Frame(1.f / 60.f);
        }
    }
    void RunSeconds(float seconds) { RunFrames(static_cast<int>(seconds * 60.f + 0.5f)); }

    // Status PLAYING without starting a level: no generator, an empty field, and a plan that
    // is never spent (so bursts never clear the level).
    void Play() {
        play->BallsManager->NumberOfBallToSpawn = 1000;
        play->BallsManager->CurrentBallIndex = 0;
        play->SetGameStatus(Status::PLAYING);
        RunFrames(1);
    }

    // A ball of the template, already in play (solid, falling) at `at`, owned by the field.
    Ball* MakeBall(int size, int hearth, engine::Vec2 at) {
        Ball* ball = BaseController::InstantiatePrefab<Ball>(DATA_RESOURCES::PREFAB::BALL);
        ball->transform().SetParent(&field->transform(), true);
        ball->InitBall(field, size, hearth);
        ball->StartRig();
        ball->transform().SetPosition(at);
        field->Balls.emplace_back(ball);
        return ball;
    }

    int LiveBalls() const {
        int n = 0;
        for (const auto& b : field->Balls)
            if (b && !b->gameObject()->destroying()) ++n;
        return n;
    }

    // The record as the store holds it now (a new one when nothing is stored).
    DataGame Stored() {
        DataGame stored;
        RecordProblems problems;
        if (store.HasKey(Preference::DATA))
            DataGameXml::Read(store.GetString(Preference::DATA), stored, problems);
        return stored;
    }

    // The store the game runs on; a fixture may put a counting or failing one in its place.
    virtual engine::KeyValueStore& StoreInUse() { return store; }

    engine::MemoryKeyValueStore store;
    std::unique_ptr<engine::World> world;
    PlayController* play = nullptr;
    FrameGame* field = nullptr;
};
