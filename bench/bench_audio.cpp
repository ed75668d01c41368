// Sound costs: synthesising the clips (paid on first load), mixing one device buffer, and the
// controller's per-request path once its clips are cached.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "audio/AudioController.h"
#include "content/sounds/Sounds.h"
#include "data/DATA_RESOURCES.h"
#include "data/Preference.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/store/MemoryKeyValueStore.h"
#include "support/AllocCounter.h"

namespace {

using Audio = DATA_RESOURCES::AUDIO;

bool IsMusic(std::string_view p) { return p == Audio::BACKGROUND || p == Audio::BACKGROUND2; }

void SynthesiseSet(benchmark::State& state, bool music, bool effects) {
    for (auto _ : state) {
        for (std::string_view path : content::SoundPaths())
            if (IsMusic(path) ? music : effects) benchmark::DoNotOptimize(content::MakeSound(path));
    }
}
void BM_SynthesiseEverySound(benchmark::State& state) { SynthesiseSet(state, true, true); }
void BM_SynthesiseEffects(benchmark::State& state) { SynthesiseSet(state, false, true); }
void BM_SynthesiseOneMusic(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(content::MakeSound(Audio::BACKGROUND2));
}
BENCHMARK(BM_SynthesiseEverySound)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SynthesiseEffects)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SynthesiseOneMusic)->Unit(benchmark::kMillisecond);

// One 1024-frame device buffer with a looping music and `range(0)` effects over it.
void BM_MixBuffer(benchmark::State& state) {
    const auto music = content::MakeSound(Audio::BACKGROUND);
    const auto effect = content::MakeSound(Audio::BOSS_DIE);
    engine::AudioMixer mixer;
    mixer.Play(music.get(), 1.f, true);
    for (int i = 0; i < state.range(0); ++i) mixer.Play(effect.get(), 0.8f, true);
    std::vector<float> out(1024 * 2);
    AllocCounter::Scope allocs;
    for (auto _ : state) {
        mixer.Mix(out.data(), 1024);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["allocs/iter"] =
        static_cast<double>(allocs.Allocations()) / static_cast<double>(state.iterations());
    state.SetItemsProcessed(state.iterations() * 1024);
}
BENCHMARK(BM_MixBuffer)->Arg(0)->Arg(7)->Arg(31);

// A hit sound requested every frame (most are dropped by the window) in a running world.
void BM_ControllerHitPerFrame(benchmark::State& state) {
    engine::MemoryKeyValueStore store;
    engine::KeyValueStore::SetCurrent(&store);
    Preference::ResetForTests();
    content::RegisterSounds();
    engine::World world;
    engine::GameObject* go = engine::GameObject::Create("AudioController");
    go->AddComponent<engine::AudioSource>();
    auto* audio = go->AddComponent<AudioController>();
    audio->PlayOneShot(Audio::BALL_BREAK2);
    world.RunFrames(10);
    AllocCounter::Scope allocs;
    for (auto _ : state) {
        audio->PlayOneShot(Audio::BALL_BREAK2);
        world.Frame(1.f / 60.f);
    }
    state.counters["allocs/iter"] =
        static_cast<double>(allocs.Allocations()) / static_cast<double>(state.iterations());
    Preference::ResetForTests();
    engine::KeyValueStore::SetCurrent(nullptr);
}
BENCHMARK(BM_ControllerHitPerFrame);

}  // namespace

BENCHMARK_MAIN();
