#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "engine/platform/Input.h"
#include "engine/platform/NullBackend.h"
#include "engine/platform/ScriptedInput.h"

using namespace engine;

namespace {

struct Lifecycle : Behaviour {
    std::vector<std::string>* log = nullptr;
    int updates = 0;
    int routineTicks = 0;
    bool sawPress = false;
    void Start() override { StartCoroutine(Tick()); }
    Routine Tick() {
        for (;;) {
            co_await Wait(0.1f);
            ++routineTicks;
        }
    }
    void Update() override {
        ++updates;
        if (Input::GetMouseButtonDown(0)) sawPress = true;
    }
    void OnApplicationPause(bool paused) override { log->push_back(paused ? "pause" : "resume"); }
    void OnApplicationQuit() override { log->push_back("quit"); }
};

class ApplicationTest : public ::testing::Test {
  protected:
    std::vector<std::string> log;
    NullBackend* backend = nullptr;
    std::unique_ptr<Application> app;
    Lifecycle* probe = nullptr;

    void Make(ApplicationOptions options) {
        auto b = std::make_unique<NullBackend>();
        backend = b.get();
        app = std::make_unique<Application>(options, std::move(b));
        ASSERT_TRUE(app->Open());
        probe = GameObject::Create("Probe")->AddComponent<Lifecycle>();
        probe->log = &log;
    }
};

TEST_F(ApplicationTest, BackgroundStopsEveryClockUntilTheGameReturns) {
    ApplicationOptions o;
    o.headless = true;
    o.seconds = -1.0;
    o.frames = 1000;
    Make(o);
    for (int i = 0; i < 30; ++i) ASSERT_TRUE(app->Step());
    const double time = Time::time;
    const int updates = probe->updates, ticks = probe->routineTicks;
    EXPECT_NEAR(time, 0.5, 1e-6) << "headless frames are exactly 1/60 s";
    EXPECT_EQ(ticks, 4);

    backend->SetInBackground(true);
    for (int i = 0; i < 120; ++i) ASSERT_TRUE(app->Step());
    EXPECT_TRUE(app->paused());
    EXPECT_EQ(log, std::vector<std::string>{"pause"});
    EXPECT_EQ(Time::time, time) << "no frame runs in the background";
    EXPECT_EQ(probe->updates, updates);
    EXPECT_EQ(probe->routineTicks, ticks);
    const int drawn = backend->framesRendered();

    backend->SetInBackground(false);
    ASSERT_TRUE(app->Step());
    EXPECT_EQ(log, (std::vector<std::string>{"pause", "resume"}));
    EXPECT_NEAR(Time::time, time + 1.0 / 60.0, 1e-6) << "the clock goes on from where it stopped";
    EXPECT_EQ(backend->framesRendered(), drawn + 1);
}

TEST_F(ApplicationTest, QuitNotificationAndLimitsEndTheLoop) {
    ApplicationOptions o;
    o.headless = true;
    o.frames = 1000;
    Make(o);
    ASSERT_TRUE(app->Step());
    backend->RequestQuit();
    EXPECT_FALSE(app->Step());
    EXPECT_EQ(log, std::vector<std::string>{"quit"});
    EXPECT_FALSE(app->Step()) << "quitting is final and notified once";
    EXPECT_EQ(log.size(), 1u);

    log.clear();
    app.reset();
    ApplicationOptions timed;
    timed.headless = true;
    timed.seconds = 2.0;
    Make(timed);
    EXPECT_EQ(app->Run(), 0);
    EXPECT_EQ(app->frames(), 120u);
    EXPECT_EQ(log, std::vector<std::string>{"quit"});
}

TEST_F(ApplicationTest, ScriptedPressesReachUpdate) {
    ApplicationOptions o;
    o.headless = true;
    o.frames = 10;
    Make(o);
    ASSERT_TRUE(app->Step());
    ScriptedInput::Down(0, {10.f, 10.f});
    ScriptedInput::Up(0, {10.f, 10.f});
    ASSERT_TRUE(app->Step());
    EXPECT_TRUE(probe->sawPress);
}

}  // namespace
