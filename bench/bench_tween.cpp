// Tween costs: one frame of 10,000 running tweens, and starting and completing tweens once the
// pool is warm (which must allocate nothing).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/core/World.h"
#include "engine/tween/TweenManager.h"
#include "support/AllocCounter.h"

using namespace engine;

namespace {

constexpr int kTweens = 10000;
constexpr float kFrame = 1.f / 60.f;

// Counted over a fixed number of extra runs outside the timed loop, so that nothing the
// benchmark library itself allocates is counted.
template <class Body>
void ReportAllocations(benchmark::State& state, Body&& body, int runs = 1000) {
    AllocCounter::Scope scope;
    for (int k = 0; k < runs; ++k) body();
    // Both read before the counter map itself allocates.
    const double allocations = static_cast<double>(scope.Allocations());
    const double bytes = static_cast<double>(scope.AllocatedBytes());
    state.counters["allocs/iter"] = allocations / runs;
    state.counters["bytes/iter"] = bytes / runs;
}

// Objects under one root, as effects and balls are in the game.
struct Scene {
    World world;
    std::vector<GameObject*> objects;
    explicit Scene(int count) {
        GameObject* root = GameObject::Create("Root");
        objects.reserve(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i) objects.push_back(GameObject::Create("Item", root));
    }
};

// Endless yoyo moves: the commonest kind, on 10,000 objects.
void BM_AdvanceFrame_Moves(benchmark::State& state) {
    Scene scene(kTweens);
    for (int i = 0; i < kTweens; ++i)
        Tweens::LocalMove(scene.objects[static_cast<size_t>(i)]->transform(), {1.f, 2.f},
                          0.5f + 0.0001f * static_cast<float>(i))
            .SetLoops(-1, LoopType::Yoyo);
    TweenManager& tweens = TweenManager::Get();
    auto frame = [&tweens] { tweens.Update(kFrame, kFrame); };
    frame();
    for (auto _ : state) frame();
    ReportAllocations(state, frame, 100);
    state.counters["tweens"] = tweens.ActiveCount();
}
BENCHMARK(BM_AdvanceFrame_Moves)->Unit(benchmark::kMicrosecond);

// A mix: world moves, scales, shortest-way rotations, float values with a per-step callback,
// shakes and little sequences (each counts as one tween; their parts come on top).
void BM_AdvanceFrame_Mixed(benchmark::State& state) {
    Scene scene(kTweens);
    float sink = 0.f;
    for (int i = 0; i < kTweens; ++i) {
        Transform& t = scene.objects[static_cast<size_t>(i)]->transform();
        const float d = 0.5f + 0.0001f * static_cast<float>(i);
        switch (i % 6) {
            case 0:
                Tweens::Move(t, {3.f, 1.f}, d).SetLoops(-1, LoopType::Yoyo);
                break;
            case 1:
                Tweens::Scale(t, 0.5f, d).SetLoops(-1, LoopType::Yoyo);
                break;
            case 2:
                Tweens::LocalRotate(t, 360.f, d, RotateMode::FastBeyond360).SetLoops(-1);
                break;
            case 3:
                Tweens::Float(0.f, 1.f, d, [&sink](float v) { sink += v; }).SetLoops(-1);
                break;
            case 4:
                Tweens::ShakePosition(t, d, 0.2f).SetLoops(-1);
                break;
            case 5:
                Tweens::NewSequence()
                    .Append(Tweens::LocalMoveX(t, 1.f, d))
                    .Append(Tweens::LocalMoveX(t, 0.f, d))
                    .AppendCallback([&sink] { sink += 1.f; })
                    .SetLoops(-1);
                break;
        }
    }
    TweenManager& tweens = TweenManager::Get();
    auto frame = [&tweens] { tweens.Update(kFrame, kFrame); };
    frame();
    for (auto _ : state) frame();
    benchmark::DoNotOptimize(sink);
    ReportAllocations(state, frame, 100);
    state.counters["tweens"] = tweens.ActiveCount();
}
BENCHMARK(BM_AdvanceFrame_Mixed)->Unit(benchmark::kMicrosecond);

// Start a tween with a completion callback and complete it at once.
void BM_StartAndComplete(benchmark::State& state) {
    Scene scene(1);
    Transform& t = scene.objects[0]->transform();
    int completed = 0;
    auto once = [&] {
        Tweens::LocalMoveX(t, 1.f, 0.5f)
            .SetEase(Ease::OutBack)
            .OnComplete([&completed] { ++completed; })
            .Complete();
    };
    for (int warm = 0; warm < 100; ++warm) once();
    for (auto _ : state) once();
    benchmark::DoNotOptimize(completed);
    ReportAllocations(state, once);
}
BENCHMARK(BM_StartAndComplete);

// Start a tween and let a frame update finish it (zero duration: done on its first update).
void BM_StartAndCompleteThroughUpdate(benchmark::State& state) {
    Scene scene(1);
    Transform& t = scene.objects[0]->transform();
    TweenManager& tweens = TweenManager::Get();
    int completed = 0;
    auto once = [&] {
        Tweens::LocalMoveX(t, 1.f, 0.f).OnComplete([&completed] { ++completed; });
        tweens.Update(kFrame, kFrame);
    };
    for (int warm = 0; warm < 100; ++warm) once();
    for (auto _ : state) once();
    benchmark::DoNotOptimize(completed);
    ReportAllocations(state, once);
}
BENCHMARK(BM_StartAndCompleteThroughUpdate);

// Build a sequence of two tweens and a callback, then complete it.
void BM_SequenceStartAndComplete(benchmark::State& state) {
    Scene scene(1);
    Transform& t = scene.objects[0]->transform();
    int calls = 0;
    auto build = [&] {
        return Tweens::NewSequence()
            .Append(Tweens::LocalMoveX(t, 1.f, 0.2f))
            .Join(Tweens::Scale(t, 1.2f, 0.2f))
            .AppendInterval(0.1f)
            .AppendCallback([&calls] { ++calls; })
            .OnComplete([&calls] { ++calls; });
    };
    auto once = [&] { build().Complete(true); };
    for (int warm = 0; warm < 100; ++warm) once();
    for (auto _ : state) once();
    benchmark::DoNotOptimize(calls);
    ReportAllocations(state, once);
}
BENCHMARK(BM_SequenceStartAndComplete);

}  // namespace

BENCHMARK_MAIN();
