// Object pool: spawn plus despawn of a warmed pool.
#include <benchmark/benchmark.h>

#include "app/TavikPool.h"
#include "engine/core/World.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "support/AllocCounter.h"

namespace {

void BM_PoolSpawnDespawn(benchmark::State& state) {
    engine::World world;
    engine::Prefab bullet("Bullet", [](engine::GameObject& root) {
        root.AddComponent<engine::SpriteRenderer>();
        root.tag = "bullet";
    });
    engine::GameObject* field = engine::GameObject::Create("Field");
    TavikPool::Preload(&bullet, field, 20);
    // Warm: the first despawn of each copy makes its liveness record.
    for (int i = 0; i < 100; ++i) TavikPool::Despawn(TavikPool::Spawn(&bullet, field));
    AllocCounter::Scope scope;
    for (auto _ : state) {
        engine::GameObject* b = TavikPool::Spawn(&bullet, field);
        benchmark::DoNotOptimize(b);
        TavikPool::Despawn(b);
    }
    state.counters["allocs/iter"] =
        static_cast<double>(scope.Allocations()) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_PoolSpawnDespawn);

}  // namespace

BENCHMARK_MAIN();
