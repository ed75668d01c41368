// The heaviest effect load of play: 200 shots a second landing on 8 balls (one droplet a hit),
// a burst every frame and the balls' landing dust, over the play stage as the game builds it.
// BM_EffectStorm_Build is the CPU side alone (collect, sort, batch; allocations counted once
// the pools are warm). BM_EffectStorm_Sdl draws it through SDL's OpenGL renderer and
// BM_EffectStorm_Bare draws the same triangles with the same textures from a bare SDL program,
// one SDL_RenderGeometry call per texture; both need a display: xvfb-run -a -s "-screen 0
// 1280x1400x24". Unless told otherwise each runs five times, in shuffled turns so that a machine
// whose speed drifts weighs on all sides alike; prints "effects / bare" (the ratio of the
// medians, with the range of the runs) at the end.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/GameController.h"
#include "app/ScreenManager.h"
#include "content/Content.h"
#include "content/stages/Stages.h"
#include "data/DATA_RESOURCES.h"
#include "data/Preference.h"
#include "effects/EffectController.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/platform/Input.h"
#include "engine/platform/NullBackend.h"
#include "engine/platform/SdlBackend.h"
#include "engine/render/DrawList.h"
#include "engine/render/RenderFrame.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture.h"
#include "engine/store/MemoryKeyValueStore.h"
#include "engine/util/Clock.h"
#include "engine/util/Random.h"
#include "gameplay/Ball.h"
#include "gameplay/BallsManager.h"
#include "gameplay/FrameGame.h"
#include "gameplay/PlayController.h"
#include "support/AllocCounter.h"
#include "support/InterleavedRuns.h"
#include "support/RatioReporter.h"
#include "weapons/Canon.h"

namespace {

constexpr int kWidth = 720;
constexpr int kHeight = 1280;
constexpr int kBalls = 8;
constexpr float kFireSpeed = 200.f;

// The play stage with eight balls held in place and a cannon firing 200 shots a second.
class EffectStorm {
  public:
    explicit EffectStorm(engine::RenderTarget* target) {
        engine::KeyValueStore::SetCurrent(&_store);
        Preference::ResetForTests();
        // The day's reward taken: no calendar over the field.
        Preference::Instance().DataGame.DailyRewardLastTime = engine::Clock::LocalNowTicks();
        static bool registered = false;
        if (!registered) content::RegisterContent();
        registered = true;
        engine::Random::Seed(5);
        _world = std::make_unique<engine::World>();
        _world->System<engine::RenderSystem>().SetWindowSize({kWidth, kHeight});
        content::RegisterStages();
        _world->LoadStageNow(content::kFirstStage);
        _world->RunFrames(4);
        _play = GameController::ScreenManager->PlayController.Get();
        _play->BallsManager->NumberOfBallToSpawn = 1000000;
        _play->SetGameStatus(PlayController::Game_Status::PLAYING);
        _play->Canon->FireSpeed = kFireSpeed;
        FrameGame* field = _play->FrameGame.Get();
        for (int i = 0; i < kBalls; ++i) {
            Ball* ball = BaseController::InstantiatePrefab<Ball>(DATA_RESOURCES::PREFAB::BALL);
            ball->transform().SetParent(&field->transform(), true);
            ball->InitBall(field, i % 4, 100000 + i * 777);
            ball->StartRig();
            ball->transform().SetPosition({-2.2f + 0.62f * static_cast<float>(i), 0.5f + (i % 3)});
            ball->Pause();
            field->Balls.emplace_back(ball);
            _balls.push_back(ball);
        }
        _world->System<engine::RenderSystem>().SetTarget(target);
    }
    ~EffectStorm() {
        _world.reset();
        Preference::ResetForTests();
        engine::KeyValueStore::SetCurrent(nullptr);
    }

    // One frame of the storm: 200 / 60 hits spread over the balls, a burst, dust now and then.
    void Frame(bool withEffects = true) {
        if (!withEffects) {
            engine::Input::BeginFrame();
            _world->Frame(1.f / 60.f);
            return;
        }
        EffectController& effects = *_play->EffectController;
        _shots += kFireSpeed / 60.f;
        for (; _shots >= 1.f; _shots -= 1.f)
            effects.StartBleed(_balls[static_cast<size_t>(_next++ % kBalls)]);
        effects.StartExploEffect(_balls[static_cast<size_t>(_frame % kBalls)]);
        if (_frame % 8 == 0)
            effects.StartDustEffect(_balls[static_cast<size_t>(_frame / 8 % kBalls)]);
        ++_frame;
        engine::Input::BeginFrame();
        _world->Frame(1.f / 60.f);
    }
    engine::RenderSystem& render() { return _world->System<engine::RenderSystem>(); }
    int activeEffects() const { return _play->EffectController->ActiveEffects(); }

  private:
    engine::MemoryKeyValueStore _store;
    std::unique_ptr<engine::World> _world;
    PlayController* _play = nullptr;
    std::vector<Ball*> _balls;
    float _shots = 0.f;
    int _next = 0;
    int _frame = 0;
};

// One frame of the storm as the engine hands it to SDL (window pixels), for the bare program:
// its triangles, and for each run of them the texture it samples (pixels and filtering copied,
// so the bare program pays for the same texels the engine does).
struct CapturedRun {
    int texture = -1;  // index in g_textures
    int firstIndex = 0;
    int indexCount = 0;
};
struct CapturedTexture {
    engine::TextureId id = engine::kNoTexture;
    engine::SizeInt size;
    engine::Image pixels;  // the rows stored so far
    bool smooth = false;
};
std::vector<SDL_Vertex> g_vertices;
std::vector<int> g_indices;
std::vector<CapturedRun> g_runs;
std::vector<CapturedTexture> g_textures;

int CaptureTexture(engine::TextureId id) {
    for (size_t i = 0; i < g_textures.size(); ++i)
        if (g_textures[i].id == id) return static_cast<int>(i);
    g_textures.push_back({id, engine::Textures::Size(id), engine::Textures::Pixels(id),
                          engine::Textures::Smooth(id)});
    return static_cast<int>(g_textures.size() - 1);
}

void CaptureFrame(const engine::RenderFrame& frame) {
    g_vertices.clear();
    g_indices.clear();
    g_runs.clear();
    g_textures.clear();
    for (int p = 0; p < frame.passCount; ++p) {
        const engine::DrawList& list = *frame.passes[p];
        const int base = static_cast<int>(g_vertices.size());
        for (const engine::Vertex& v : list.vertices()) {
            SDL_Vertex out;
            std::memcpy(&out, &v, sizeof out);
            g_vertices.push_back(out);
        }
        const std::vector<int>& sorted = list.sortedIndices();
        for (const engine::DrawBatch& b : list.batches()) {
            if (b.indexCount <= 0 || !engine::Textures::Valid(b.texture)) continue;
            const int texture = CaptureTexture(b.texture);
            if (g_runs.empty() || g_runs.back().texture != texture)
                g_runs.push_back({texture, static_cast<int>(g_indices.size()), 0});
            for (int i = 0; i < b.indexCount; ++i)
                g_indices.push_back(base + sorted[static_cast<size_t>(b.firstIndex + i)]);
            g_runs.back().indexCount += b.indexCount;
        }
    }
}

void BM_EffectStorm_Build(benchmark::State& state) {
    engine::NullBackend null({kWidth, kHeight});
    null.SetRecordTexts(false);
    EffectStorm storm(&null);
    for (int i = 0; i < 240; ++i) storm.Frame();  // pools and buffers warm
    AllocCounter::Scope allocs;
    for (auto _ : state) storm.Frame();
    const double n = static_cast<double>(state.iterations());
    state.counters["allocs/frame"] = static_cast<double>(allocs.Allocations()) / n;
    state.counters["effects"] = storm.activeEffects();
    state.counters["triangles"] = storm.render().frame().triangleCount();
    state.counters["batches"] = null.lastBatchCount();
}
BENCHMARK(BM_EffectStorm_Build)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

void BM_EffectStorm_Sdl(benchmark::State& state) {
    auto backend = engine::SdlBackend::Create({kWidth, kHeight, "effects", "opengl", false});
    if (!backend) {
        state.SkipWithError("no window (run under xvfb-run)");
        return;
    }
    EffectStorm storm(backend.get());
    for (int i = 0; i < 240; ++i) storm.Frame();
    AllocCounter::Scope allocs;
    for (auto _ : state) storm.Frame();
    state.counters["allocs/frame"] =
        static_cast<double>(allocs.Allocations()) / static_cast<double>(state.iterations());
    state.counters["triangles"] = storm.render().frame().triangleCount();
    state.counters["draw_calls"] = backend->drawer().drawCallsLastFrame();
    state.SetLabel(backend->rendererName());
}
BENCHMARK(BM_EffectStorm_Sdl)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

// The same stage and balls without a single effect: what the storm adds is the difference.
void BM_StillStage_Sdl(benchmark::State& state) {
    auto backend = engine::SdlBackend::Create({kWidth, kHeight, "still", "opengl", false});
    if (!backend) {
        state.SkipWithError("no window (run under xvfb-run)");
        return;
    }
    EffectStorm storm(backend.get());
    for (int i = 0; i < 240; ++i) storm.Frame(false);
    for (auto _ : state) storm.Frame(false);
    state.counters["triangles"] = storm.render().frame().triangleCount();
}
BENCHMARK(BM_StillStage_Sdl)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

// The very triangles of one storm frame (captured before the runs: same positions, colours,
// blending, textures and filtering), drawn by a bare SDL program in one call per texture.
void BM_EffectStorm_Bare(benchmark::State& state) {
    if (g_indices.empty()) {
        state.SkipWithError("no frame captured");
        return;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        state.SkipWithError("no video");
        return;
    }
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
    SDL_Window* window = SDL_CreateWindow("bare", 0, 0, kWidth, kHeight, SDL_WINDOW_SHOWN);
    SDL_Renderer* renderer =
        window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
    if (!renderer) {
        state.SkipWithError("no window (run under xvfb-run)");
        if (window) SDL_DestroyWindow(window);
        return;
    }
    std::vector<SDL_Texture*> textures;
    for (const CapturedTexture& c : g_textures) {
        SDL_Texture* t = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32,
                                           SDL_TEXTUREACCESS_STATIC, c.size.width, c.size.height);
        if (t) {
            const SDL_Rect stored{0, 0, c.pixels.width, c.pixels.height};
            SDL_UpdateTexture(t, &stored, c.pixels.pixels.data(), c.pixels.width * 4);
            SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(t, c.smooth ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
        }
        textures.push_back(t);
    }
    AllocCounter::Scope allocs;
    for (auto _ : state) {
        SDL_SetRenderDrawColor(renderer, 20, 24, 40, 255);
        SDL_RenderClear(renderer);
        for (const CapturedRun& run : g_runs)
            SDL_RenderGeometry(renderer, textures[static_cast<size_t>(run.texture)],
                               g_vertices.data(), static_cast<int>(g_vertices.size()),
                               g_indices.data() + run.firstIndex, run.indexCount);
        SDL_RenderPresent(renderer);
    }
    state.counters["allocs/frame"] =
        static_cast<double>(allocs.Allocations()) / static_cast<double>(state.iterations());
    state.counters["draw_calls"] = static_cast<double>(g_runs.size());
    state.counters["triangles"] = static_cast<double>(g_indices.size() / 3);
    for (SDL_Texture* t : textures)
        if (t) SDL_DestroyTexture(t);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
}
BENCHMARK(BM_EffectStorm_Bare)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) {
    // Unless told otherwise: five repetitions of each, run in shuffled turns.
    InitializeInterleaved(argc, argv);
    {
        // The bare program's triangles, whatever order the benchmarks run in.
        engine::NullBackend null({kWidth, kHeight});
        null.SetRecordTexts(false);
        EffectStorm storm(&null);
        for (int i = 0; i < 240; ++i) storm.Frame();
        CaptureFrame(storm.render().frame());
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto print = [&reporter](const char* what, const char* top, const char* bottom) {
        const double a = reporter.Median(top);
        const double b = reporter.Median(bottom);
        if (a <= 0.0 || b <= 0.0) return;
        const std::vector<double>& as = reporter.times[top];
        const std::vector<double>& bs = reporter.times[bottom];
        if (as.empty() || bs.empty()) {  // aggregates only: no runs to give a range
            std::printf("%s = %.3f (%.3f ms vs %.3f ms a frame, medians)\n", what, a / b, a, b);
            return;
        }
        std::printf(
            "%s = %.3f (%.3f ms vs %.3f ms a frame, medians of %zu and %zu runs; runs %.3f-%.3f "
            "ms vs %.3f-%.3f ms)\n",
            what, a / b, a, b, as.size(), bs.size(), *std::min_element(as.begin(), as.end()),
            *std::max_element(as.begin(), as.end()), *std::min_element(bs.begin(), bs.end()),
            *std::max_element(bs.begin(), bs.end()));
    };
    print("effects / bare", "BM_EffectStorm_Sdl", "BM_EffectStorm_Bare");
    print("storm / still stage", "BM_EffectStorm_Sdl", "BM_StillStage_Sdl");
    benchmark::Shutdown();
    return 0;
}
