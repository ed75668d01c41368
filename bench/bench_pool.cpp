// Object pool: spawn plus despawn of a warmed pool; a template copy made and destroyed.
#include <benchmark/benchmark.h>

#include "app/TavikPool.h"
#include "engine/core/World.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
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

// A ball-shaped template (body, collider, picture, a child with its number) made and destroyed
// once a frame, in a world with nothing else: the world builds each copy into the one it
// destroyed the frame before.
void BM_TemplateCopyMadeAndDestroyed(benchmark::State& state) {
    engine::World world;
    engine::Prefab ball("Ball", [](engine::GameObject& root) {
        root.tag = "ball";
        auto* body = root.AddComponent<engine::Rigidbody2D>();
        body->SetGravityScale(0.f);
        auto* collider = root.AddComponent<engine::CircleCollider2D>();
        collider->SetRadius(0.5f);
        collider->SetTrigger(true);
        root.AddComponent<engine::SpriteRenderer>();
        engine::GameObject* number = engine::GameObject::Create("Number", &root);
        number->AddComponent<engine::TextMesh>()->text = "12";
    });
    for (int i = 0; i < 10; ++i) {
        engine::Destroy(ball.Instantiate());
        world.Frame(1.f / 60.f);
    }
    AllocCounter::Scope scope;
    for (auto _ : state) {
        engine::Destroy(ball.Instantiate());
        world.Frame(1.f / 60.f);
    }
    state.counters["allocs/iter"] =
        static_cast<double>(scope.Allocations()) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_TemplateCopyMadeAndDestroyed);

}  // namespace

BENCHMARK_MAIN();
