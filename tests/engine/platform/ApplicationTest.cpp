#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "engine/platform/Input.h"
#include "engine/platform/NullBackend.h"
#include "engine/platform/ScriptedInput.h"
#include "engine/platform/SdlBackend.h"
#include "engine/util/Random.h"

#ifndef __EMSCRIPTEN__
#include <signal.h>
#endif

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

TEST_F(ApplicationTest, AFrozenGameLetsTheDisplaySleepUntilItPlaysAgain) {
    ApplicationOptions o;
    o.headless = true;
    o.seconds = -1.0;
    o.frames = 1000;
    Make(o);
    const int before = Screen::sleepTimeout;
    Screen::sleepTimeout = Screen::kNeverSleep;  // a run is played
    ASSERT_TRUE(app->Step());
    EXPECT_TRUE(backend->keepScreenOn());

    // Focus lost (the window behind another, the tab still visible), then the page's cover.
    backend->SetInBackground(true);
    ASSERT_TRUE(app->Step());
    EXPECT_FALSE(backend->keepScreenOn()) << "focus lost";
    backend->SetInBackground(false);
    ASSERT_TRUE(app->Step());
    EXPECT_TRUE(backend->keepScreenOn()) << "focus back";
    app->SetHostBackground(true);
    EXPECT_FALSE(backend->keepScreenOn()) << "covered by the page";
    ASSERT_TRUE(app->Step());
    EXPECT_FALSE(backend->keepScreenOn());
    app->SetHostBackground(false);
    ASSERT_TRUE(app->Step());
    EXPECT_TRUE(backend->keepScreenOn()) << "uncovered";
    Screen::sleepTimeout = before;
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

#ifndef __EMSCRIPTEN__
// SIGINT, SIGTERM and SIGHUP end a run the way closing the window does: the quit notification
// (the game saves there) and the loop's end, with 128 + the signal as the exit code of a run
// without a window and 0 for a window (a closed one). Afterwards the previous handlers are back.
TEST_F(ApplicationTest, StopSignalsEndARunThroughTheQuitNotification) {
    for (const bool window : {false, true}) {
        for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
            log.clear();
            ApplicationOptions o;
            o.headless = !window;
            o.fixedTimestep = true;
            o.seconds = 1e9;
            Make(o);
            for (int i = 0; i < 5; ++i) ASSERT_TRUE(app->Step());
            ASSERT_EQ(std::raise(signal), 0);
            EXPECT_EQ(app->Run(), window ? 0 : 128 + signal) << "signal " << signal;
            EXPECT_EQ(log, std::vector<std::string>{"quit"})
                << "signal " << signal << (window ? " in a window" : "");
            EXPECT_EQ(app->frames(), 5u) << "no frame runs after the signal";
            app.reset();
            struct sigaction now {};
            ASSERT_EQ(sigaction(signal, nullptr, &now), 0);
            EXPECT_EQ(now.sa_handler, SIG_DFL) << "the handler goes with the application";
        }
    }
}
#endif

// Unless a seed is given, a headless run replays (the default seed) while a watched run (window,
// screenshot) draws a fresh seed; the seed in use is known, so any run replays with it.
TEST(ApplicationSeed, HeadlessRunsReplayAndWatchedRunsDiffer) {
    auto firstDraws = [](ApplicationOptions o, uint64_t* seed = nullptr) {
        Application app(o, std::make_unique<NullBackend>());
        if (seed) *seed = app.seed();
        std::vector<uint32_t> draws;
        for (int i = 0; i < 4; ++i) draws.push_back(Random::NextU32());
        return draws;
    };
    ApplicationOptions headless;
    headless.headless = true;
    uint64_t seed = 0;
    const auto a = firstDraws(headless, &seed);
    EXPECT_EQ(seed, Random::kDefaultSeed);
    EXPECT_EQ(firstDraws(headless), a) << "the same headless run every time";

    ApplicationOptions window;
    ApplicationOptions shot;
    shot.headless = true;
    shot.screenshotPath = "unused.png";
    for (const ApplicationOptions& watched : {window, shot}) {
        uint64_t s1 = 0, s2 = 0;
        const auto w1 = firstDraws(watched, &s1);
        const auto w2 = firstDraws(watched, &s2);
        EXPECT_NE(s1, s2);
        EXPECT_NE(w1, w2) << "each launch plays differently";
        ApplicationOptions replay = watched;
        replay.seeded = true;
        replay.seed = s1;
        EXPECT_EQ(firstDraws(replay), w1) << "the logged seed replays the run";
    }
}

TEST(ApplicationScreenshot, AFolderThatCannotTakeTheFileFailsBeforeAnyFrame) {
    ApplicationOptions o;
    o.screenshotPath = testing::TempDir() + "kestrony-no-such-folder/shot.png";
    o.screenshotAt = 5.0;
    Application app(o, std::make_unique<NullBackend>());
    EXPECT_EQ(app.Run(), 1);
    EXPECT_EQ(app.frames(), 0u) << "nothing is simulated for a screenshot that cannot be written";
}

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
// Sets environment variables for one scope and puts the old values back.
class ScopedEnvironment {
  public:
    void Set(const char* name, const char* value) {
        if (!_saved.count(name)) {
            const char* old = std::getenv(name);
            _saved[name] = old ? std::optional<std::string>(old) : std::nullopt;
        }
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnvironment() {
        for (const auto& [name, value] : _saved) {
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
    }

  private:
    std::map<std::string, std::optional<std::string>> _saved;
};

// A window without a display is refused at once, with the reason, instead of running where
// nobody sees it; SDL_VIDEODRIVER is the one way to ask for an invisible window.
TEST(ApplicationWindow, NoDisplayMeansNoWindow) {
    struct Case {
        const char* display;
        const char* wayland;
        const char* driver;
        bool shows;
    };
    const Case cases[] = {
        {nullptr, nullptr, nullptr, false}, {"", "", nullptr, false},
        {":0", nullptr, nullptr, true},     {nullptr, "wayland-0", nullptr, true},
        {nullptr, nullptr, "dummy", true},  {nullptr, nullptr, "", false},
    };
    for (const Case& c : cases) {
        ScopedEnvironment env;
        env.Set("DISPLAY", c.display);
        env.Set("WAYLAND_DISPLAY", c.wayland);
        env.Set("SDL_VIDEODRIVER", c.driver);
        std::string why;
        EXPECT_EQ(SdlBackend::HasDisplay(why), c.shows)
            << (c.display ? c.display : "-") << " " << (c.wayland ? c.wayland : "-");
        if (!c.shows) {
            EXPECT_NE(why.find("DISPLAY"), std::string::npos) << why;
        }
    }

    ScopedEnvironment env;
    env.Set("DISPLAY", nullptr);
    env.Set("WAYLAND_DISPLAY", nullptr);
    env.Set("SDL_VIDEODRIVER", nullptr);
    Application app(ApplicationOptions{});
    EXPECT_FALSE(app.Open());
    EXPECT_NE(app.openError().find("no display"), std::string::npos) << app.openError();
    EXPECT_EQ(app.Run(), 1);
    EXPECT_EQ(app.frames(), 0u);
}

TEST(ApplicationWindow, SdlFallingBackToAnInvisibleDriverIsNoDisplay) {
    ScopedEnvironment env;
    env.Set("SDL_VIDEODRIVER", nullptr);
    env.Set("DISPLAY", ":99");
    std::string why;
    EXPECT_TRUE(SdlBackend::ShowsOnScreen("x11", why));
    EXPECT_TRUE(SdlBackend::ShowsOnScreen("wayland", why));
    EXPECT_TRUE(SdlBackend::ShowsOnScreen("KMSDRM", why));
    for (const char* invisible : {"offscreen", "dummy", "evdev"}) {
        EXPECT_FALSE(SdlBackend::ShowsOnScreen(invisible, why)) << invisible;
        EXPECT_NE(why.find(":99"), std::string::npos) << why;
    }
    env.Set("SDL_VIDEODRIVER", "offscreen");
    EXPECT_TRUE(SdlBackend::ShowsOnScreen("offscreen", why)) << "asked for by name";
}
#endif

}  // namespace
