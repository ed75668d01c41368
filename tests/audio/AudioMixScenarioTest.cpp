// What a listener hears from the controller in the heaviest moments of play, measured on the
// capture device: the sum never reaches full scale, no cut clicks, and a stop leaves nothing
// behind.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "audio/AudioController.h"
#include "content/sounds/Sounds.h"
#include "data/DATA_RESOURCES.h"
#include "data/PreferenceFixture.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/CaptureAudioDevice.h"
#include "engine/audio/MasterLimiter.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"

using engine::AudioClip;
using engine::CaptureAudioDevice;
using Audio = DATA_RESOURCES::AUDIO;

namespace {

constexpr float kFrame = 1.f / 60.f;
// A jump larger than this between neighbouring samples is heard as a click.
constexpr float kAudibleStep = 0.01f;
constexpr double kPi = 3.14159265358979323846;

// A raised-cosine swell: starts and ends at rest and never changes fast, so every step the
// capture sees above the bound comes from the mixer cutting it.
std::shared_ptr<AudioClip> Swell(const std::string& name, float seconds, float level) {
    const int frames = static_cast<int>(seconds * AudioClip::kFrequency);
    std::vector<float> s(static_cast<size_t>(frames));
    for (int i = 0; i < frames; ++i)
        s[static_cast<size_t>(i)] = static_cast<float>(
            level * 0.5 * (1.0 - std::cos(2.0 * kPi * i / static_cast<double>(frames))));
    return std::make_shared<AudioClip>(name, 1, std::move(s));
}

// A slow sine of whole periods: loops without a seam.
std::shared_ptr<AudioClip> SlowLoop(const std::string& name, float level) {
    std::vector<float> s(static_cast<size_t>(AudioClip::kFrequency));
    for (size_t i = 0; i < s.size(); ++i)
        s[i] = static_cast<float>(level * std::sin(2.0 * kPi * 3.0 * static_cast<double>(i) /
                                                   static_cast<double>(s.size())));
    return std::make_shared<AudioClip>(name, 1, std::move(s));
}

enum class Sounds { Game, Smooth };

class AudioMixScenarioTest : public PreferenceFixture {
  public:
    void Start(Sounds sounds) {
        engine::AudioSystem::SetDeviceFactory(
            [] { return std::make_unique<CaptureAudioDevice>(kAudibleStep); });
        if (sounds == Sounds::Game) {
            content::RegisterSounds();
        } else {
            engine::Resources::Put<AudioClip>(Audio::BACKGROUND, SlowLoop("background", 0.3f));
            engine::Resources::Put<AudioClip>(Audio::BACKGROUND2, SlowLoop("background2", 0.3f));
            engine::Resources::Put<AudioClip>(Audio::BALL_BREAK1,
                                              Swell("ball_break_01", 1.f, 0.1f));
            engine::Resources::Put<AudioClip>(Audio::BALL_BREAK2,
                                              Swell("ball_break_02", 0.2f, 0.1f));
            engine::Resources::Put<AudioClip>(Audio::COIN_COLLECT,
                                              Swell("coin_collect", 0.3f, 0.1f));
        }
        world = std::make_unique<engine::World>();
        world->System<engine::AudioSystem>();  // made now, on the capture device
        engine::AudioSystem::SetDeviceFactory(nullptr);
        engine::GameObject* go = engine::GameObject::Create("AudioController");
        go->AddComponent<engine::AudioSource>();
        audio = go->AddComponent<AudioController>();
    }

  protected:
    void TearDown() override {
        world.reset();
        engine::AudioSystem::SetDeviceFactory(nullptr);
        PreferenceFixture::TearDown();
    }

  public:
    CaptureAudioDevice& capture() {
        return dynamic_cast<CaptureAudioDevice&>(world->System<engine::AudioSystem>().device());
    }
    engine::AudioMixer& mixer() { return world->System<engine::AudioSystem>().mixer(); }
    void RunFrames(int n) { world->RunFrames(n, kFrame); }
    void Times(int n, const char* clip) {
        for (int i = 0; i < n; ++i) audio->PlayOneShot(clip);
    }

    std::unique_ptr<engine::World> world;
    AudioController* audio = nullptr;
};

struct Scenario {
    const char* name;
    std::function<void(AudioMixScenarioTest&)> run;
    bool stops = false;  // ends with the music stopped: nothing may sound on
};

// Each scenario starts with the music playing for a moment.
const Scenario kScenarios[] = {
    {"30 hits", [](AudioMixScenarioTest& t) { t.Times(30, Audio::BALL_BREAK2); }},
    {"30 bursts", [](AudioMixScenarioTest& t) { t.Times(30, Audio::BALL_BREAK1); }},
    {"40 bursts in a frame", [](AudioMixScenarioTest& t) { t.Times(40, Audio::BALL_BREAK1); }},
    {"8 bursts a frame for 6 frames",
     [](AudioMixScenarioTest& t) {
         for (int f = 0; f < 6; ++f) {
             t.Times(8, Audio::BALL_BREAK1);
             t.RunFrames(1);
         }
     }},
    {"a loop started mid-fade",
     [](AudioMixScenarioTest& t) {
         t.audio->StopBackgroundMusic(Audio::BACKGROUND);
         t.RunFrames(15);
         t.audio->PlayLoop(Audio::BACKGROUND2);
     }},
    {"music plus 20 effects then stop",
     [](AudioMixScenarioTest& t) {
         for (int i = 0; i < 20; ++i) {
             t.audio->PlayOneShot(i % 2 ? Audio::BALL_BREAK1 : Audio::COIN_COLLECT);
             t.audio->haveOtherSoundPlay = false;
         }
         t.audio->StopBackgroundMusic(Audio::BACKGROUND);
         t.audio->StopBackgroundMusic(Audio::BACKGROUND2);
         t.RunFrames(31);  // the fade's 30 frames and the one it starts after
     },
     true},
};

void RunScenario(AudioMixScenarioTest& t, const Scenario& s) {
    t.audio->PlayLoop(Audio::BACKGROUND);
    t.RunFrames(30);
    s.run(t);
    if (s.stops) {
        EXPECT_EQ(t.mixer().ActiveVoiceCount(), 0) << "voices escaped the stop";
        t.RunFrames(3);  // the cuts' ramps
        t.capture().ResetMeasures();
    }
    t.RunFrames(90);
}

TEST_F(AudioMixScenarioTest, HeavyMomentsNeverReachFullScale) {
    Start(Sounds::Game);
    for (const Scenario& s : kScenarios) {
        SCOPED_TRACE(s.name);
        mixer().StopAll();
        RunFrames(5);
        capture().ResetMeasures();
        RunScenario(*this, s);
        const CaptureAudioDevice::Measures& m = capture().measures();
        std::printf("[ %-32s ] peak %.3f  clipped frames %lld\n", s.name, m.peak,
                    static_cast<long long>(m.clippedFrames));
        EXPECT_LE(m.peak, 1.f);
        EXPECT_EQ(m.clippedFrames, 0);
        if (s.stops) {
            EXPECT_EQ(m.peak, 0.f) << "sound went on after the stop";
        }
    }
}

TEST_F(AudioMixScenarioTest, CutsNeverClick) {
    Start(Sounds::Smooth);
    for (const Scenario& s : kScenarios) {
        SCOPED_TRACE(s.name);
        mixer().StopAll();
        RunFrames(5);
        capture().ResetMeasures();
        RunScenario(*this, s);
        const CaptureAudioDevice::Measures& m = capture().measures();
        std::printf("[ %-32s ] largest step %.4f  frames over %.2f: %lld\n", s.name, m.maxStep,
                    kAudibleStep, static_cast<long long>(m.framesOverStep));
        EXPECT_EQ(m.framesOverStep, 0);
        EXPECT_LE(m.maxStep, kAudibleStep);
    }
}

// Music with the effects of ordinary play coming one at a time: the limiter must leave it alone.
TEST_F(AudioMixScenarioTest, NormalPlayIsLeftAsItIs) {
    Start(Sounds::Game);
    audio->PlayLoop(Audio::BACKGROUND);
    RunFrames(30);
    capture().ResetMeasures();
    const char* effects[] = {Audio::BALL_BREAK2, Audio::BALL_BREAK1, Audio::COIN_COLLECT,
                             Audio::BALL_BREAK2, Audio::ROCKET,      Audio::BALL_BREAK1};
    for (int i = 0; i < 36; ++i) {
        audio->PlayOneShot(effects[i % 6]);
        RunFrames(10);
    }
    const CaptureAudioDevice::Measures& m = capture().measures();
    std::printf("[ normal play ] rms %.4f  peak %.3f  limited frames %llu\n", m.Rms(), m.peak,
                static_cast<unsigned long long>(mixer().LimitedFrames()));
    EXPECT_EQ(mixer().LimitedFrames(), 0u);
    EXPECT_LT(m.peak, engine::MasterLimiter::kKnee);
    EXPECT_GT(m.Rms(), 0.05f);
}

}  // namespace
