#pragma once
// The game booted as `kestrony --headless` boots it, with the record in memory: the first stage
// loaded, the content registered once per process, the record reset before and after.
#include <cstdint>
#include <memory>

#include "app/GameController.h"
#include "app/ScreenManager.h"
#include "content/Content.h"
#include "content/stages/Stages.h"
#include "data/Preference.h"
#include "engine/core/World.h"
#include "engine/platform/Application.h"
#include "engine/store/MemoryKeyValueStore.h"
#include "engine/util/Clock.h"
#include "gameplay/PlayController.h"

class HeadlessGame {
  public:
    struct Options {
        uint64_t seed = 1;
        bool drawn = false;     // build every frame as a window would draw it
        double seconds = 1e9;   // when Run() stops
        int settleFrames = 90;  // stepped after the load: the stage and its opening dialogs
        // The day's reward taken already, so that no calendar opens over the menu (scenes that
        // play without the bot, which would collect it).
        bool rewardTakenToday = false;
    };

    explicit HeadlessGame(uint64_t seed) : HeadlessGame(Options{seed}) {}
    explicit HeadlessGame(const Options& o) {
        engine::KeyValueStore::SetCurrent(&_store);
        Preference::ResetForTests();
        if (o.rewardTakenToday)
            Preference::Instance().DataGame.DailyRewardLastTime = engine::Clock::LocalNowTicks();
        static bool registered = false;
        if (!registered) content::RegisterContent();
        registered = true;
        engine::ApplicationOptions options;
        options.headless = true;
        options.headlessDrawing = o.drawn;
        options.seeded = true;
        options.seed = o.seed;
        options.seconds = o.seconds;
        _app = std::make_unique<engine::Application>(options);
        _opened = _app->Open();
        if (!_opened) return;
        _app->world().LoadStageNow(content::kFirstStage);
        for (int i = 0; i < o.settleFrames; ++i) Step();
    }
    ~HeadlessGame() {
        _app.reset();
        Preference::ResetForTests();
        engine::KeyValueStore::SetCurrent(nullptr);
    }
    HeadlessGame(const HeadlessGame&) = delete;
    HeadlessGame& operator=(const HeadlessGame&) = delete;

    bool opened() const { return _opened; }
    void Step() { _app->Step(); }
    engine::Application& app() { return *_app; }
    static PlayController* Play() {
        ScreenManager* screens = GameController::ScreenManager.Get();
        return screens ? screens->PlayController.Get() : nullptr;
    }
    static DataGame& Data() { return Preference::Instance().DataGame; }

  private:
    engine::MemoryKeyValueStore _store;  // outlives the application, whose objects save into it
    std::unique_ptr<engine::Application> _app;
    bool _opened = false;
};
