// Skeleton costs per frame: advancing and posing a cannon, drawing it into a draw list,
// switching between idle and firing, and a frame of ten animated cannons in a world.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "content/art/ArtCatalog.h"
#include "content/skeletons/CannonSkeletons.h"
#include "content/skeletons/Skeletons.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/render/DrawList.h"
#include "engine/render/RenderSystem.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonInstance.h"
#include "support/AllocCounter.h"

namespace {

using namespace content::skeletons;

void RegisterOnce() {
    static const bool done = [] {
        content::RegisterArt();
        RegisterSkeletons();
        return true;
    }();
    (void)done;
}

// The gatling cannon: the most slots and timelines of the ten.
const engine::SkeletonData& Gatling() {
    RegisterOnce();
    return *engine::Resources::Load<engine::SkeletonData>(CannonSkeletonPath(8));
}

void BM_CannonAdvance(benchmark::State& state) {
    engine::SkeletonInstance cannon;
    cannon.Initialize(&Gatling(), {});
    cannon.state().SetAnimation(0, kCannonFire, true);
    cannon.Advance(1.f / 60.f);
    AllocCounter::Scope allocs;
    for (auto _ : state) {
        cannon.Advance(1.f / 60.f);
        benchmark::DoNotOptimize(cannon.skeleton().bones()[0].worldMatrix());
    }
    state.counters["allocs/iter"] = double(allocs.Allocations()) / double(state.iterations());
}
BENCHMARK(BM_CannonAdvance);

void BM_CannonDraw(benchmark::State& state) {
    engine::SkeletonInstance cannon;
    cannon.Initialize(&Gatling(), {});
    cannon.state().SetAnimation(0, kCannonFire, true);
    cannon.Advance(0.01f);
    engine::DrawList list;
    list.Begin(engine::Affine2D::Identity(), {0, 0, 720, 1280});
    cannon.Draw(list, engine::Affine2D::Identity(), engine::Color::White(), {});
    list.Finish();
    AllocCounter::Scope allocs;
    for (auto _ : state) {
        list.Begin(engine::Affine2D::Identity(), {0, 0, 720, 1280});
        cannon.Draw(list, engine::Affine2D::Identity(), engine::Color::White(), {});
        list.Finish();
        benchmark::DoNotOptimize(list.vertices().data());
    }
    state.counters["allocs/iter"] = double(allocs.Allocations()) / double(state.iterations());
    state.counters["quads"] = double(list.vertices().size() / 4);
}
BENCHMARK(BM_CannonDraw);

void BM_SwitchIdleAndFire(benchmark::State& state) {
    engine::SkeletonInstance cannon;
    cannon.Initialize(&Gatling(), {});
    for (int i = 0; i < 4; ++i) {
        cannon.state().SetAnimation(0, kCannonFire, true);
        cannon.state().SetAnimation(0, kCannonIdle, true);
    }
    AllocCounter::Scope allocs;
    bool fire = false;
    for (auto _ : state) {
        fire = !fire;
        benchmark::DoNotOptimize(
            cannon.state().SetAnimation(0, fire ? kCannonFire : kCannonIdle, true));
        cannon.Advance(1.f / 60.f);
    }
    state.counters["allocs/iter"] = double(allocs.Allocations()) / double(state.iterations());
}
BENCHMARK(BM_SwitchIdleAndFire);

// A world frame with ten cannons animating and drawn into the frame's lists (no window).
void BM_TenCannonsWorldFrame(benchmark::State& state) {
    RegisterOnce();
    engine::World world;
    for (int id = 0; id < kCannonCount; ++id) {
        engine::SkeletonAnimation* a;
        {
            engine::World::BuildScope build(world);
            a = engine::GameObject::Create("cannon")->AddComponent<engine::SkeletonAnimation>();
            a->skeletonDataPath = CannonSkeletonPath(id);
        }
        a->animationState().SetAnimation(0, id % 2 ? kCannonFire : kCannonIdle, true);
    }
    engine::RenderSystem& rs = world.System<engine::RenderSystem>();
    for (int i = 0; i < 10; ++i) {
        world.Frame(1.f / 60.f);
        rs.BuildFrame();
    }
    AllocCounter::Scope allocs;
    for (auto _ : state) {
        world.Frame(1.f / 60.f);
        benchmark::DoNotOptimize(&rs.BuildFrame());
    }
    state.counters["allocs/iter"] = double(allocs.Allocations()) / double(state.iterations());
}
BENCHMARK(BM_TenCannonsWorldFrame);

}  // namespace

BENCHMARK_MAIN();
