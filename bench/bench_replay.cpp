// What recording a session costs, and how fast a replay is verified.
//
// BM_GameFrame: one frame of a bot's level, built as a window draws it (the frame a recording
// rides on). BM_RecordFrame: one frame of a recorded bot session written again: its events
// noted in the session and the frame closed (the file flushed once a second).
// BM_StateHash: the world's hash, taken once a second while recording and playing. The
// program prints `recording_share`, (record frame + hash / 60) / game frame, the share of a
// frame's CPU time that recording takes (the goal: at most 1 %), and `allocs_per_frame` of the
// recording in a steady frame (the goal: none).
// BM_VerifyTenMinutes: a 10-minute bot session replayed headless as `kestrony --headless
// --replay` does, on one core (the goal: under 1 s).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>

#include "bot/AutoPlayer.h"
#include "content/Content.h"
#include "content/stages/Stages.h"
#include "data/Preference.h"
#include "engine/platform/Application.h"
#include "engine/replay/ReplayReader.h"
#include "engine/replay/ReplaySession.h"
#include "engine/replay/WorldHash.h"
#include "engine/store/MemoryKeyValueStore.h"
#include "engine/util/Clock.h"
#include "replay/GameStateHash.h"
#include "replay/ReplayStartState.h"
#include "support/AllocCounter.h"
#include "support/HeadlessGame.h"
#include "support/RatioReporter.h"

namespace {

constexpr int64_t kStart = 639'000'000'000'000'000;

std::string TempPath(const char* name) {
    return "/tmp/kestrony-bench-" + std::to_string(::getpid()) + "-" + name + ".kreplay";
}

double FrameSeconds() { return engine::Time::unscaledTime; }

// The content is registered once per process, by the first headless game.
void EnsureContent() {
    static const bool registered = [] {
        HeadlessGame::Options o;
        o.settleFrames = 0;
        HeadlessGame game(o);
        return game.opened();
    }();
    (void)registered;
}

// A bot session of `seconds`, recorded to `path` as `kestrony --headless --autoplay --record`
// records it: the start captured before the game reads its record.
void RecordBotSession(const std::string& path, double seconds) {
    EnsureContent();
    engine::MemoryKeyValueStore store;
    engine::KeyValueStore::SetCurrent(&store);
    Preference::ResetForTests();
    engine::ApplicationOptions options;
    options.headless = true;
    options.headlessDrawing = false;
    options.seeded = true;
    options.seed = 1;
    options.seconds = seconds;
    {
        engine::Application app(options);
        app.Open();
        engine::Clock::StartAt(kStart, FrameSeconds);
        std::string why;
        auto session = engine::ReplaySession::Record(
            path, ReplayStartState::Capture(1, kStart, app.backend().outputSize()), why);
        if (!session) return;
        session->SetHasher([&app] { return GameStateHash::Of(app.world()); });
        engine::ReplaySession::SetCurrent(session.get());
        app.world().LoadStageNow(content::kFirstStage);
        AutoPlayer::Options botOptions;
        botOptions.out = nullptr;
        AutoPlayer bot(botOptions);
        app.SetFrameCallback([&bot] { bot.Tick(); });
        app.Run();
        app.SetFrameCallback(nullptr);
        engine::ReplaySession::SetCurrent(nullptr);
    }
    Preference::ResetForTests();
    engine::KeyValueStore::SetCurrent(nullptr);
    engine::Clock::SetOverride(0);
}

void BM_GameFrame(benchmark::State& state) {
    HeadlessGame::Options o;
    o.drawn = true;
    HeadlessGame game(o);
    AutoPlayer::Options botOptions;
    botOptions.out = nullptr;
    AutoPlayer bot(botOptions);
    game.app().SetFrameCallback([&bot] { bot.Tick(); });
    for (int i = 0; i < 600; ++i) game.Step();  // into a level
    for (auto _ : state) game.Step();
    game.app().SetFrameCallback(nullptr);
}
BENCHMARK(BM_GameFrame)->Unit(benchmark::kMicrosecond)->Iterations(3000)->Repetitions(5);

void BM_RecordFrame(benchmark::State& state) {
    static const std::string source = TempPath("source");
    static const bool recorded = (RecordBotSession(source, 120.0), true);
    (void)recorded;
    engine::ReplayReader reader;
    std::string why;
    if (!reader.Open(source, why)) {
        state.SkipWithError(why.c_str());
        return;
    }
    const std::string path = TempPath("again");
    auto session = engine::ReplaySession::Record(path, reader.header(), why);
    if (!session) {
        state.SkipWithError(why.c_str());
        return;
    }
    session->SetHasher([] { return uint64_t{0}; });  // timed on its own below
    const auto& frames = reader.frames();
    size_t next = 0;
    uint64_t allocations = 0, counted = 0;
    for (auto _ : state) {
        const engine::ReplayFrame& frame = frames[next];
        next = (next + 1) % frames.size();
        AllocCounter::Scope scope;
        for (const engine::ReplayEvent& e : frame.events) session->Note(e);
        session->FrameRan(frame.stepUnits);
        if (state.iterations() > 600) {  // past the first seconds: the buffers are warm
            allocations += scope.Allocations();
            ++counted;
        }
    }
    state.counters["allocs_per_frame"] =
        counted ? static_cast<double>(allocations) / static_cast<double>(counted) : 0.0;
    session.reset();
    std::remove(path.c_str());
}
BENCHMARK(BM_RecordFrame)->Unit(benchmark::kMicrosecond)->Iterations(20000)->Repetitions(5);

// A level with balls in it, for the hash to look at.
template <class Fn>
void TimeHashes(benchmark::State& state, Fn&& hash) {
    HeadlessGame::Options o;
    HeadlessGame game(o);
    AutoPlayer::Options botOptions;
    botOptions.out = nullptr;
    AutoPlayer bot(botOptions);
    game.app().SetFrameCallback([&bot] { bot.Tick(); });
    for (int i = 0; i < 1200; ++i) game.Step();
    game.app().SetFrameCallback(nullptr);
    for (auto _ : state) benchmark::DoNotOptimize(hash(game.app().world()));
    state.counters["objects"] = game.app().world().ObjectCount();
}

void BM_StateHash(benchmark::State& state) { TimeHashes(state, GameStateHash::Of); }
BENCHMARK(BM_StateHash)->Unit(benchmark::kMicrosecond)->Iterations(300)->Repetitions(5);

// The engine's share alone (random state, clock, every object's place).
void BM_StateHashEngineShare(benchmark::State& state) {
    TimeHashes(state, [](const engine::World& world) {
        engine::StateHash hash;
        engine::HashWorld(world, hash);
        return hash.value();
    });
}
BENCHMARK(BM_StateHashEngineShare)->Unit(benchmark::kMicrosecond)->Iterations(300)->Repetitions(5);

void BM_VerifyTenMinutes(benchmark::State& state) {
    static const std::string source = TempPath("ten-minutes");
    static const bool recorded = (RecordBotSession(source, 600.0), true);
    (void)recorded;
    EnsureContent();
    long mismatch = 0;
    size_t checked = 0;
    for (auto _ : state) {
        std::string why;
        auto session = engine::ReplaySession::Play(source, why);
        if (!session) {
            state.SkipWithError(why.c_str());
            return;
        }
        const engine::ReplayHeader& header = session->header();
        engine::MemoryKeyValueStore store;
        ReplayStartState::Restore(header, store, why);
        engine::KeyValueStore::SetCurrent(&store);
        Preference::ResetForTests();
        engine::ApplicationOptions options;
        options.headless = true;
        options.headlessDrawing = false;
        options.seeded = true;
        options.seed = header.seed;
        options.frames = 2147483647;
        options.offscreenSize = {header.width, header.height};
        {
            engine::Application app(options);
            app.Open();
            engine::Clock::StartAt(header.clockStartTicks, FrameSeconds);
            session->SetHasher([&app] { return GameStateHash::Of(app.world()); });
            engine::ReplaySession::SetCurrent(session.get());
            app.world().LoadStageNow(content::kFirstStage);
            app.Run();
            engine::ReplaySession::SetCurrent(nullptr);
        }
        mismatch = session->firstMismatch();
        checked = session->secondsChecked();
        Preference::ResetForTests();
        engine::KeyValueStore::SetCurrent(nullptr);
        engine::Clock::SetOverride(0);
    }
    state.counters["first_mismatch"] = static_cast<double>(mismatch);
    state.counters["seconds_checked"] = static_cast<double>(checked);
}
BENCHMARK(BM_VerifyTenMinutes)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double frame = reporter.Median("BM_GameFrame");
    const double record = reporter.Median("BM_RecordFrame");
    const double hash = reporter.Median("BM_StateHash");
    if (frame > 0.0)
        std::printf(
            "recording_share %.4f (record frame %.3f us + hash %.1f us / 60, game frame "
            "%.1f us)\n",
            (record + hash / 60.0) / frame, record, hash, frame);
    benchmark::Shutdown();
    return 0;
}
