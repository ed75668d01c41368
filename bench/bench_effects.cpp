// The heaviest effect load of play: 200 shots a second landing on 8 balls (one droplet a hit),
// a burst every frame and the balls' landing dust, over the play stage as the game builds it.
// BM_EffectStorm_Build is the CPU side alone (collect, sort, batch; allocations counted once
// the pools are warm). BM_EffectStorm_Sdl draws it through SDL's OpenGL renderer and
// BM_EffectStorm_Bare draws the same number of quads from a bare SDL program in one
// SDL_RenderGeometry call; both need a display: xvfb-run -a -s "-screen 0 1280x1400x24".
// Prints "effects / bare" (median real time) at the end.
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
#include "engine/store/MemoryKeyValueStore.h"
#include "engine/util/Random.h"
#include "gameplay/Ball.h"
#include "gameplay/BallsManager.h"
#include "gameplay/FrameGame.h"
#include "gameplay/PlayController.h"
#include "support/AllocCounter.h"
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
        engine::KeyValueStore::SetCurrent(&store_);
        Preference::ResetForTests();
        static bool registered = false;
        if (!registered) content::RegisterContent();
        registered = true;
        engine::Random::Seed(5);
        world_ = std::make_unique<engine::World>();
        world_->System<engine::RenderSystem>().SetWindowSize({kWidth, kHeight});
        content::RegisterStages();
        world_->LoadStageNow(content::kFirstStage);
        world_->RunFrames(4);
        play_ = GameController::ScreenManager->PlayController.Get();
        play_->BallsManager->NumberOfBallToSpawn = 1000000;
        play_->SetGameStatus(PlayController::Game_Status::PLAYING);
        play_->Canon->FireSpeed = kFireSpeed;
        FrameGame* field = play_->FrameGame.Get();
        for (int i = 0; i < kBalls; ++i) {
            Ball* ball = BaseController::InstantiatePrefab<Ball>(DATA_RESOURCES::PREFAB::BALL);
            ball->transform().SetParent(&field->transform(), true);
            ball->InitBall(field, i % 4, 100000 + i * 777);
            ball->StartRig();
            ball->transform().SetPosition({-2.2f + 0.62f * static_cast<float>(i), 0.5f + (i % 3)});
            ball->Pause();
            field->Balls.emplace_back(ball);
            balls_.push_back(ball);
        }
        world_->System<engine::RenderSystem>().SetTarget(target);
    }
    ~EffectStorm() {
        world_.reset();
        Preference::ResetForTests();
        engine::KeyValueStore::SetCurrent(nullptr);
    }

    // One frame of the storm: 200 / 60 hits spread over the balls, a burst, dust now and then.
    void Frame(bool withEffects = true) {
        if (!withEffects) {
            engine::Input::BeginFrame();
            world_->Frame(1.f / 60.f);
            return;
        }
        EffectController& effects = *play_->EffectController;
        _shots += kFireSpeed / 60.f;
        for (; _shots >= 1.f; _shots -= 1.f)
            effects.StartBleed(balls_[static_cast<size_t>(_next++ % kBalls)]);
        effects.StartExploEffect(balls_[static_cast<size_t>(_frame % kBalls)]);
        if (_frame % 8 == 0)
            effects.StartDustEffect(balls_[static_cast<size_t>(_frame / 8 % kBalls)]);
        ++_frame;
        engine::Input::BeginFrame();
        world_->Frame(1.f / 60.f);
    }
    engine::RenderSystem& render() { return world_->System<engine::RenderSystem>(); }
    int activeEffects() const { return play_->EffectController->ActiveEffects(); }

  private:
    engine::MemoryKeyValueStore store_;
    std::unique_ptr<engine::World> world_;
    PlayController* play_ = nullptr;
    std::vector<Ball*> balls_;
    float _shots = 0.f;
    int _next = 0;
    int _frame = 0;
};

// One frame of the storm as the engine hands it to SDL (window pixels), for the bare program.
std::vector<SDL_Vertex> g_vertices;
std::vector<int> g_indices;

void CaptureFrame(const engine::RenderFrame& frame) {
    g_vertices.clear();
    g_indices.clear();
    for (int p = 0; p < frame.passCount; ++p) {
        const engine::DrawList& list = *frame.passes[p];
        const int base = static_cast<int>(g_vertices.size());
        for (const engine::Vertex& v : list.vertices()) {
            SDL_Vertex out;
            std::memcpy(&out, &v, sizeof out);
            g_vertices.push_back(out);
        }
        for (int i : list.sortedIndices()) g_indices.push_back(base + i);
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
    CaptureFrame(storm.render().frame());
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

// The very triangles of one storm frame (captured before the runs: same positions,
// colours and blending, one white texture), drawn by a bare SDL program in one call.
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
    std::vector<uint32_t> pixels(64 * 64, 0xFFFFFFFFu);
    SDL_Texture* texture =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, 64, 64);
    SDL_UpdateTexture(texture, nullptr, pixels.data(), 64 * 4);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    for (auto _ : state) {
        SDL_SetRenderDrawColor(renderer, 20, 24, 40, 255);
        SDL_RenderClear(renderer);
        SDL_RenderGeometry(renderer, texture, g_vertices.data(),
                           static_cast<int>(g_vertices.size()), g_indices.data(),
                           static_cast<int>(g_indices.size()));
        SDL_RenderPresent(renderer);
    }
    state.counters["triangles"] = static_cast<double>(g_indices.size() / 3);
    SDL_DestroyTexture(texture);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
}
BENCHMARK(BM_EffectStorm_Bare)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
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
    const double effects = reporter.Median("BM_EffectStorm_Sdl");
    const double bare = reporter.Median("BM_EffectStorm_Bare");
    const double still = reporter.Median("BM_StillStage_Sdl");
    if (effects > 0.0 && bare > 0.0)
        std::printf("effects / bare = %.3f (%.3f ms vs %.3f ms a frame)\n", effects / bare, effects,
                    bare);
    if (effects > 0.0 && still > 0.0)
        std::printf("storm / still stage = %.3f (%.3f ms vs %.3f ms a frame)\n", effects / still,
                    effects, still);
    benchmark::Shutdown();
    return 0;
}
