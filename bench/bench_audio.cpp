// Sound costs: synthesising the clips (paid on first load), mixing one device buffer, and the
// controller's per-request path once its clips are cached.
#include <benchmark/benchmark.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "audio/AudioController.h"
#include "content/sounds/Sounds.h"
#include "data/DATA_RESOURCES.h"
#include "data/Preference.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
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

// Every voice busy, with cuts fading out on top: µs per 1024-frame buffer. range(0) 1: the sum is
// far over full scale, so the limiter works on every frame; 0: it stays under the knee.
void BM_Mix32Voices(benchmark::State& state) {
    const bool loud = state.range(0) != 0;
    const auto music = content::MakeSound(Audio::BACKGROUND);
    const auto effect = content::MakeSound(Audio::BOSS_DIE);
    engine::AudioMixer mixer;
    const float level = loud ? 1.f : 0.02f;
    mixer.Play(music.get(), loud ? 1.f : 0.5f, true);
    for (int i = 1; i < engine::AudioMixer::kMaxVoices; ++i) mixer.Play(effect.get(), level, true);
    std::vector<float> out(1024 * 2);
    AllocCounter::Scope allocs;
    for (auto _ : state) {
        // A steal each buffer keeps a fade-out running beside the 32 voices.
        mixer.Play(effect.get(), level, true);
        mixer.Mix(out.data(), 1024);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["allocs/iter"] =
        static_cast<double>(allocs.Allocations()) / static_cast<double>(state.iterations());
    state.counters["limited/iter"] =
        static_cast<double>(mixer.LimitedFrames()) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_Mix32Voices)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The real shape: a mixing thread pulls buffers while the main thread starts, turns down and
// stops voices under the device's lock. Allocations are counted on both threads.
class ThreadedDevice final : public engine::AudioDevice {
  public:
    bool Open(engine::AudioMixer& mixer) override {
        _mixer = &mixer;
        _running = true;
        _thread = std::thread([this] {
            while (_running.load()) {
                {
                    std::lock_guard<std::mutex> lock(_mutex);
                    _mixer->Mix(_out.data(), 1024);
                }
                _buffers.fetch_add(1);
                std::this_thread::yield();
            }
        });
        return true;
    }
    void Close() override {
        _running = false;
        if (_thread.joinable()) _thread.join();
    }
    void Lock() override { _mutex.lock(); }
    void Unlock() override { _mutex.unlock(); }
    const char* Name() const override { return "bench"; }
    uint64_t buffers() const { return _buffers.load(); }

  private:
    engine::AudioMixer* _mixer = nullptr;
    std::vector<float> _out = std::vector<float>(1024 * 2);
    std::thread _thread;
    std::mutex _mutex;
    std::atomic<bool> _running{false};
    std::atomic<uint64_t> _buffers{0};
};

void BM_MixThreadWithMainThreadRequests(benchmark::State& state) {
    const auto music = content::MakeSound(Audio::BACKGROUND);
    const auto effect = content::MakeSound(Audio::BALL_BREAK1);
    ThreadedDevice device;
    engine::AudioMixer mixer(&device);
    mixer.Play(music.get(), 1.f, true);
    device.Open(mixer);
    const uint64_t buffersBefore = device.buffers();
    AllocCounter::Scope allocs;
    for (auto _ : state) {
        const engine::VoiceId v = mixer.Play(effect.get(), 1.f, false);
        mixer.SetVolume(v, 0.5f);
        if (mixer.ActiveVoiceCount() > 24) mixer.Stop(v);
    }
    const uint64_t allocations = allocs.Allocations();
    const uint64_t buffers = device.buffers() - buffersBefore;
    device.Close();
    state.counters["allocs"] = static_cast<double>(allocations);
    state.counters["buffers mixed"] = static_cast<double>(buffers);
}
BENCHMARK(BM_MixThreadWithMainThreadRequests);

// A running world with the game's sound controller over the null device, the record in memory.
struct ControllerWorld {
    engine::MemoryKeyValueStore store;
    std::unique_ptr<engine::World> world;  // made once the record and the sounds are set up
    AudioController* audio = nullptr;

    ControllerWorld() {
        engine::KeyValueStore::SetCurrent(&store);
        Preference::ResetForTests();
        content::RegisterSounds();
        world = std::make_unique<engine::World>();
        engine::GameObject* go = engine::GameObject::Create("AudioController");
        go->AddComponent<engine::AudioSource>();
        audio = go->AddComponent<AudioController>();
    }
    ~ControllerWorld() {
        Preference::ResetForTests();
        engine::KeyValueStore::SetCurrent(nullptr);
    }
};

// Eight bursts a frame, as when a row of balls goes at once, through the controller.
void BM_ControllerBurstsPerFrame(benchmark::State& state) {
    ControllerWorld game;
    AudioController* audio = game.audio;
    engine::World& world = *game.world;
    // Past the point where the null device's record stops growing.
    for (int i = 0; i < 600; ++i) {
        for (int b = 0; b < 8; ++b) audio->PlayOneShot(Audio::BALL_BREAK1);
        world.Frame(1.f / 60.f);
    }
    AllocCounter::Scope allocs;
    for (auto _ : state) {
        for (int b = 0; b < 8; ++b) audio->PlayOneShot(Audio::BALL_BREAK1);
        audio->PlayOneShot(Audio::EFFECT_CLICK);
        world.Frame(1.f / 60.f);
    }
    state.counters["allocs/iter"] =
        static_cast<double>(allocs.Allocations()) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_ControllerBurstsPerFrame);

// A hit sound requested every frame (most are dropped by the window) in a running world.
void BM_ControllerHitPerFrame(benchmark::State& state) {
    ControllerWorld game;
    AudioController* audio = game.audio;
    engine::World& world = *game.world;
    audio->PlayOneShot(Audio::BALL_BREAK2);
    world.RunFrames(10);
    AllocCounter::Scope allocs;
    for (auto _ : state) {
        audio->PlayOneShot(Audio::BALL_BREAK2);
        world.Frame(1.f / 60.f);
    }
    state.counters["allocs/iter"] =
        static_cast<double>(allocs.Allocations()) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_ControllerHitPerFrame);

}  // namespace

BENCHMARK_MAIN();
