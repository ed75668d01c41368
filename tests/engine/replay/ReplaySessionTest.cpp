#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "engine/platform/Input.h"
#include "engine/platform/NullBackend.h"
#include "engine/platform/ScriptedInput.h"
#include "engine/replay/ReplaySession.h"
#include "engine/replay/WorldHash.h"
#include "engine/util/Clock.h"
#include "engine/util/Random.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Everything a frame can read from outside goes into its hash: pointers, keys, the screen,
// the time step, the clock and the random generator.
struct Observer : Behaviour {
    StateHash hash;
    std::vector<std::string> pauses;
    void Update() override {
        hash.Add(static_cast<uint64_t>(Input::touchCount()));
        for (int i = 0; i < Input::touchCount(); ++i) {
            const Touch t = Input::GetTouch(i);
            hash.Add(t.position.x);
            hash.Add(t.position.y);
            hash.Add(static_cast<uint64_t>(t.phase));
        }
        hash.Add(Input::mousePosition().x);
        hash.Add(static_cast<uint64_t>(Input::GetMouseButtonDown(0)));
        hash.Add(static_cast<uint64_t>(Input::GetKeyDown(KeyCode::Escape)));
        hash.Add(static_cast<uint64_t>(Screen::width * 100000 + Screen::height));
        hash.Add(Time::deltaTime);
        hash.Add(static_cast<uint64_t>(Clock::LocalNowTicks()));
        hash.Add(static_cast<uint64_t>(Random::NextU32()));
    }
    void OnApplicationPause(bool paused) override {
        pauses.push_back(paused ? "pause" : "resume");
        hash.Add(static_cast<uint64_t>(Clock::LocalNowTicks()));
    }
};

double FrameSeconds() { return Time::unscaledTime; }

constexpr int64_t kStart = 639'000'000'000'000'000;

class ReplaySessionTest : public ::testing::Test {
  protected:
    void SetUp() override {
        path = (fs::temp_directory_path() /
                ("kestrony-session-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".kreplay"))
                   .string();
    }
    void TearDown() override {
        ReplaySession::SetCurrent(nullptr);
        Clock::SetOverride(0);
        std::error_code ec;
        fs::remove(path, ec);
    }

    // An application on a null backend of `size`, with an observer, its clock started.
    std::unique_ptr<Application> Make(uint64_t seed, SizeInt size, NullBackend** backend) {
        ApplicationOptions o;
        o.headless = true;
        o.seeded = true;
        o.seed = seed;
        o.frames = 100000;
        auto b = std::make_unique<NullBackend>(size);
        *backend = b.get();
        auto app = std::make_unique<Application>(o, std::move(b));
        EXPECT_TRUE(app->Open());
        observer = GameObject::Create("Observer")->AddComponent<Observer>();
        Clock::StartAt(kStart, FrameSeconds);
        return app;
    }

    std::string path;
    Observer* observer = nullptr;
};

// Touches, keys, a time away, screen changes and the quit, recorded, play back to the same
// state at every second and to the same end.
TEST_F(ReplaySessionTest, ARecordedSessionPlaysBackToTheSameStateEverySecond) {
    uint64_t recordedEnd = 0;
    std::vector<std::string> recordedPauses;
    {
        NullBackend* backend = nullptr;
        auto app = Make(42, {450, 800}, &backend);
        ReplayHeader header;
        header.buildId = "test";
        header.seed = 42;
        header.clockStartTicks = kStart;
        header.width = 450;
        header.height = 800;
        std::string why;
        auto session = ReplaySession::Record(path, header, why);
        ASSERT_TRUE(session) << why;
        session->SetHasher([this] { return observer->hash.value(); });
        ReplaySession::SetCurrent(session.get());
        for (int frame = 0; frame < 400; ++frame) {
            if (frame == 10) ScriptedInput::Down(0, {100.3f, 200.7f});
            if (frame > 10 && frame < 60) ScriptedInput::Move(0, {100.f + frame * 2.1f, 200.f});
            if (frame == 60) ScriptedInput::Up(0, {220.f, 210.f});
            // Device events reach Input while the backend polls, as a window's do.
            if (frame == 70)
                backend->FeedOnNextPoll([] {
                    Input::PointerDown(Input::Source::Mouse, 0, {5.f, 6.f});
                });
            if (frame == 71)
                backend->FeedOnNextPoll([] {
                    Input::PointerUp(Input::Source::Mouse, 0, {5.f, 6.f});
                    Input::MouseMove({7.f, 8.f});
                });
            if (frame == 90) ScriptedInput::PressKey(KeyCode::Escape);
            if (frame == 120) backend->SetInBackground(true);
            if (frame == 125)
                backend->FeedOnNextPoll([] {
                    Input::PointerDown(Input::Source::Touch, 3, {1.f, 1.f});
                });
            if (frame == 130) backend->SetInBackground(false);
            if (frame == 200) backend->SetOutputSize({900, 500});
            if (frame == 300) backend->SetOutputSize({390, 844});
            ASSERT_TRUE(app->Step());
        }
        Application::Quit();
        app->Step();
        recordedEnd = observer->hash.value();
        recordedPauses = observer->pauses;
        ReplaySession::SetCurrent(nullptr);
    }
    ASSERT_EQ(recordedPauses, (std::vector<std::string>{"pause", "resume"}));

    std::string why;
    auto session = ReplaySession::Play(path, why);
    ASSERT_TRUE(session) << why;
    EXPECT_FALSE(session->truncated());
    NullBackend* backend = nullptr;
    auto app = Make(session->header().seed, {450, 800}, &backend);
    session->SetHasher([this] { return observer->hash.value(); });
    ReplaySession::SetCurrent(session.get());
    while (app->Step()) {
    }
    EXPECT_EQ(session->firstMismatch(), -1);
    EXPECT_EQ(session->secondsChecked(), session->secondCount());
    EXPECT_GE(session->secondCount(), 6u);
    EXPECT_EQ(observer->hash.value(), recordedEnd);
    EXPECT_EQ(observer->pauses, recordedPauses);
    EXPECT_EQ(backend->outputSize(), (SizeInt{390, 844}));
}

// A session told to end part way (what follows depends on something the stream cannot hold)
// ends with the frame under way: its replay plays to that frame and matches there, and nothing
// of the frames after it is kept.
TEST_F(ReplaySessionTest, ASessionEndedPartWayPlaysBackToTheFrameItEndedWith) {
    uint64_t endedAt = 0;
    {
        NullBackend* backend = nullptr;
        auto app = Make(7, {450, 800}, &backend);
        ReplayHeader header;
        header.buildId = "test";
        header.seed = 7;
        header.clockStartTicks = kStart;
        header.width = 450;
        header.height = 800;
        std::string why;
        auto session = ReplaySession::Record(path, header, why);
        ASSERT_TRUE(session) << why;
        session->SetHasher([this] { return observer->hash.value(); });
        ReplaySession::SetCurrent(session.get());
        for (int frame = 0; frame < 200; ++frame) {
            if (frame == 20) ScriptedInput::Down(0, {100.f, 200.f});
            if (frame == 90) {
                ScriptedInput::Up(0, {120.f, 210.f});
                session->FinishAfterFrame();
            }
            if (frame == 120) ScriptedInput::Down(0, {10.f, 20.f});
            ASSERT_TRUE(app->Step());
            if (frame == 90) endedAt = observer->hash.value();
            EXPECT_EQ(session->recording(), frame < 90);
        }
        Application::Quit();
        app->Step();
        ReplaySession::SetCurrent(nullptr);
    }

    std::string why;
    auto session = ReplaySession::Play(path, why);
    ASSERT_TRUE(session) << why;
    EXPECT_FALSE(session->truncated());
    EXPECT_EQ(session->frameCount(), 91u);
    NullBackend* backend = nullptr;
    auto app = Make(session->header().seed, {450, 800}, &backend);
    session->SetHasher([this] { return observer->hash.value(); });
    ReplaySession::SetCurrent(session.get());
    while (app->Step()) {
    }
    EXPECT_EQ(session->firstMismatch(), -1);
    EXPECT_EQ(session->endHash(), endedAt);
    EXPECT_EQ(observer->hash.value(), endedAt);
}

// A snapshot taken while the application is in the background (a page hidden) plays back to
// the world as the pause left it; the recording goes on, and the whole session, with a long
// time away, still plays back to its end. Recorded to a file and in memory.
TEST_F(ReplaySessionTest, ASnapshotPlaysBackToThePauseAndTheRecordingGoesOn) {
    for (const bool inMemory : {false, true}) {
        SCOPED_TRACE(inMemory ? "in memory" : "to a file");
        std::string snapshot, second, whole;
        uint64_t pausedAt = 0, secondAt = 0, endedAt = 0;
        {
            NullBackend* backend = nullptr;
            auto app = Make(11, {450, 800}, &backend);
            ReplayHeader header;
            header.buildId = "test";
            header.seed = 11;
            header.clockStartTicks = kStart;
            header.width = 450;
            header.height = 800;
            std::string why;
            auto session = inMemory ? ReplaySession::RecordInMemory(header, why)
                                    : ReplaySession::Record(path, header, why);
            ASSERT_TRUE(session) << why;
            session->SetHasher([this] { return observer->hash.value(); });
            ReplaySession::SetCurrent(session.get());
            for (int frame = 0; frame < 200; ++frame) {
                if (frame == 20) ScriptedInput::Down(0, {100.f, 200.f});
                if (frame == 70) ScriptedInput::Up(0, {120.f, 210.f});
                if (frame == 100) {
                    app->SetHostBackground(true);
                    pausedAt = observer->hash.value();
                    ASSERT_TRUE(session->Snapshot(snapshot, 1u << 20));
                    std::string tooSmall;
                    EXPECT_FALSE(session->Snapshot(tooSmall, snapshot.size() - 1));
                    ASSERT_TRUE(app->Step());  // paused: runs nothing
                    app->SetHostBackground(false);
                }
                if (frame == 150) ScriptedInput::Down(0, {10.f, 20.f});
                if (frame == 170) {
                    app->SetHostBackground(true);
                    secondAt = observer->hash.value();
                    ASSERT_TRUE(session->Snapshot(second, 1u << 20));
                    // A long time away: more paused steps than a frame holds events.
                    for (int i = 0; i < 5000; ++i) ASSERT_TRUE(app->Step());
                    app->SetHostBackground(false);
                }
                ASSERT_TRUE(app->Step());
            }
            Application::Quit();
            app->Step();
            endedAt = observer->hash.value();
            ReplaySession::SetCurrent(nullptr);
            if (inMemory) whole = std::string(session->recordedBytes());
        }
        const auto play = [&](const std::string& bytes, uint64_t end,
                              std::vector<std::string>& pauses) {
            {
                std::FILE* f = std::fopen(path.c_str(), "wb");
                ASSERT_TRUE(f);
                std::fwrite(bytes.data(), 1, bytes.size(), f);
                std::fclose(f);
            }
            std::string why;
            auto session = ReplaySession::Play(path, why);
            ASSERT_TRUE(session) << why;
            EXPECT_FALSE(session->truncated());
            NullBackend* backend = nullptr;
            auto app = Make(session->header().seed, {450, 800}, &backend);
            session->SetHasher([this] { return observer->hash.value(); });
            ReplaySession::SetCurrent(session.get());
            while (app->Step()) {
            }
            ReplaySession::SetCurrent(nullptr);
            EXPECT_EQ(session->firstMismatch(), -1);
            EXPECT_EQ(session->endHash(), end);
            pauses = observer->pauses;
        };
        if (!inMemory) {
            std::FILE* f = std::fopen(path.c_str(), "rb");
            ASSERT_TRUE(f);
            char buffer[4096];
            for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;)
                whole.append(buffer, n);
            std::fclose(f);
        }
        std::vector<std::string> pauses;
        play(snapshot, pausedAt, pauses);
        EXPECT_EQ(pauses, std::vector<std::string>{"pause"});
        play(second, secondAt, pauses);
        EXPECT_EQ(pauses, (std::vector<std::string>{"pause", "resume", "pause"}));
        play(whole, endedAt, pauses);
        EXPECT_EQ(pauses, (std::vector<std::string>{"pause", "resume", "pause", "resume"}));
    }
}

// A playback that goes another way (another seed here) is caught at its first second.
TEST_F(ReplaySessionTest, APlaybackThatGoesAnotherWayNamesTheFirstSecond) {
    {
        NullBackend* backend = nullptr;
        auto app = Make(1, {450, 800}, &backend);
        ReplayHeader header;
        header.width = 450;
        header.height = 800;
        std::string why;
        auto session = ReplaySession::Record(path, header, why);
        ASSERT_TRUE(session) << why;
        session->SetHasher([this] { return observer->hash.value(); });
        ReplaySession::SetCurrent(session.get());
        for (int frame = 0; frame < 180; ++frame) ASSERT_TRUE(app->Step());
        ReplaySession::SetCurrent(nullptr);  // killed: no closing block
    }
    std::string why;
    auto session = ReplaySession::Play(path, why);
    ASSERT_TRUE(session) << why;
    EXPECT_TRUE(session->truncated());
    NullBackend* backend = nullptr;
    auto app = Make(2, {450, 800}, &backend);
    session->SetHasher([this] { return observer->hash.value(); });
    ReplaySession::SetCurrent(session.get());
    while (app->Step()) {
    }
    EXPECT_EQ(session->firstMismatch(), 0);
    EXPECT_EQ(session->secondsChecked(), 3u);
}

}  // namespace
