#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/MasterLimiter.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/core/World.h"

using namespace engine;

namespace {

AudioClip Constant(float value, int frames, int channels = 1) {
    return AudioClip("c", channels,
                     std::vector<float>(static_cast<size_t>(frames * channels), value));
}

// 0, 0.5/n, 1/n, ...: a sample's value tells where in the clip it came from (kept under the
// limiter's knee).
AudioClip Ramp(int frames) {
    std::vector<float> s(static_cast<size_t>(frames));
    for (int i = 0; i < frames; ++i)
        s[static_cast<size_t>(i)] = 0.5f * static_cast<float>(i) / static_cast<float>(frames);
    return AudioClip("ramp", 1, std::move(s));
}

struct Output {
    std::vector<float> data;
    float L(int frame) const { return data[static_cast<size_t>(2 * frame)]; }
    float R(int frame) const { return data[static_cast<size_t>(2 * frame + 1)]; }
};

Output MixFrames(AudioMixer& m, int frames) {
    Output o{std::vector<float>(static_cast<size_t>(frames * 2), 99.f)};
    m.Mix(o.data.data(), frames);
    return o;
}

TEST(AudioMixerTest, SumsVoicesAsTheyAreUpToTheKnee) {
    struct Case {
        std::vector<float> levels;
        float expected;
    };
    const std::vector<Case> cases = {
        {{0.3f, 0.5f}, 0.8f},
        {{0.9f, -0.4f}, 0.5f},
        {{}, 0.f},
        {{0.2f, 0.2f, 0.2f, 0.19f}, 0.79f},
    };
    for (const Case& c : cases) {
        std::vector<AudioClip> clips;
        clips.reserve(c.levels.size());
        AudioMixer m;
        for (float level : c.levels) {
            clips.push_back(Constant(level, 1000));
            m.Play(&clips.back(), 1.f, false);
        }
        const Output o = MixFrames(m, 256);
        for (int f : {0, 100, 255}) {
            EXPECT_NEAR(o.L(f), c.expected, 1e-6f) << c.levels.size() << " voices, frame " << f;
            EXPECT_NEAR(o.R(f), c.expected, 1e-6f);
        }
    }
}

TEST(AudioMixerTest, LoudSumsBendBelowFullScaleAndKeepTheirOrder) {
    // Sums from just over the knee to many times full scale, each alone on a fresh mixer.
    const std::vector<float> sums = {0.95f, 1.f, 1.3f, 2.f, 8.f, 32.f};
    float previous = MasterLimiter::kKnee;
    for (float sum : sums) {
        for (float sign : {1.f, -1.f}) {
            const AudioClip clip = Constant(sign * sum / 4.f, 4000);
            AudioMixer m;
            for (int i = 0; i < 4; ++i) m.Play(&clip, 1.f, false);
            const Output o = MixFrames(m, 2000);
            for (int f : {0, 1000, 1999}) {
                EXPECT_LT(std::fabs(o.L(f)), MasterLimiter::kCeiling) << sum;
                EXPECT_GT(sign * o.L(f), previous) << sum;  // louder in is louder out
                EXPECT_FLOAT_EQ(o.L(f), o.L(0)) << "the gain holds steady, sum " << sum;
            }
            EXPECT_EQ(m.LimitedFrames(), 2000u);
        }
        AudioMixer m;
        const AudioClip clip = Constant(sum / 4.f, 4000);
        for (int i = 0; i < 4; ++i) m.Play(&clip, 1.f, false);
        previous = MixFrames(m, 1).L(0);
    }
}

TEST(AudioMixerTest, AfterALoudMomentTheLevelComesBackSmoothly) {
    const AudioClip loud = Constant(0.5f, 4410);     // 0.1 s
    const AudioClip quiet = Constant(0.3f, 441000);  // under the knee
    AudioMixer m;
    m.Play(&quiet, 1.f, false);
    for (int i = 0; i < 4; ++i) m.Play(&loud, 1.f, false);
    const Output o = MixFrames(m, 44100);
    EXPECT_LT(o.L(4409), MasterLimiter::kCeiling);
    // Held for a moment, then released without a jump back to full level.
    EXPECT_LT(o.L(4410 + MasterLimiter::kHoldFrames / 2), 0.3f);
    float largestRise = 0.f;
    for (int f = 4411; f < 44100; ++f) largestRise = std::max(largestRise, o.L(f) - o.L(f - 1));
    EXPECT_LT(largestRise, 1e-4f);
    EXPECT_FLOAT_EQ(o.L(44099), 0.3f);  // fully recovered within a second
}

TEST(AudioMixerTest, MonoGoesToBothSidesAndStereoKeepsItsSides) {
    AudioClip stereo("s", 2, {0.2f, -0.4f, 0.2f, -0.4f, 0.2f, -0.4f});
    AudioClip mono = Constant(0.1f, 3);
    AudioMixer m;
    m.Play(&stereo, 1.f, false);
    m.Play(&mono, 1.f, false);
    const Output o = MixFrames(m, 3);
    EXPECT_NEAR(o.L(1), 0.3f, 1e-6f);
    EXPECT_NEAR(o.R(1), -0.3f, 1e-6f);
}

TEST(AudioMixerTest, LoopingVoiceWrapsToTheStart) {
    const AudioClip clip = Ramp(100);
    AudioMixer m;
    const VoiceId v = m.Play(&clip, 1.f, true);
    const Output o = MixFrames(m, 250);
    EXPECT_NEAR(o.L(99), 0.495f, 1e-6f);
    EXPECT_NEAR(o.L(100), 0.f, 1e-6f);
    EXPECT_NEAR(o.L(249), 0.245f, 1e-6f);
    EXPECT_TRUE(m.IsPlaying(v));
    EXPECT_NEAR(m.Time(v), 50.f / 44100.f, 1e-7f);
    // A loop shorter than one buffer wraps several times within it.
    const AudioClip tiny = Ramp(10);
    AudioMixer m2;
    m2.Play(&tiny, 1.f, true);
    const Output o2 = MixFrames(m2, 35);
    EXPECT_NEAR(o2.L(34), 0.2f, 1e-6f);
}

TEST(AudioMixerTest, OneShotEndsAtItsLastFrame) {
    const AudioClip clip = Constant(0.5f, 100);
    AudioMixer m;
    const VoiceId v = m.Play(&clip, 1.f, false);
    MixFrames(m, 60);
    EXPECT_TRUE(m.IsActive(v));
    const Output o = MixFrames(m, 60);
    EXPECT_FLOAT_EQ(o.L(39), 0.5f);
    EXPECT_FLOAT_EQ(o.L(40), 0.f);
    EXPECT_FALSE(m.IsActive(v));
    EXPECT_EQ(m.ActiveVoiceCount(), 0);
    EXPECT_FLOAT_EQ(m.Time(v), 0.f);
    // Ending exactly on a buffer boundary frees the voice at once.
    const VoiceId w = m.Play(&clip, 1.f, false);
    MixFrames(m, 100);
    EXPECT_FALSE(m.IsActive(w));
}

TEST(AudioMixerTest, PauseAllSilencesAndFreezesEveryVoice) {
    const AudioClip clip = Ramp(1000);
    AudioMixer m;
    const VoiceId v = m.Play(&clip, 1.f, false);
    MixFrames(m, 100);
    m.PauseAll(true);
    const Output silent = MixFrames(m, 500);
    for (float s : silent.data) ASSERT_EQ(s, 0.f);
    EXPECT_NEAR(m.Time(v), 100.f / 44100.f, 1e-7f);
    m.PauseAll(false);
    const Output resumed = MixFrames(m, 1);
    EXPECT_NEAR(resumed.L(0), 0.05f, 1e-6f);
}

TEST(AudioMixerTest, PausedVoiceIsSilentWhileOthersPlay) {
    const AudioClip a = Constant(0.25f, 1000);
    const AudioClip b = Constant(0.5f, 1000);
    AudioMixer m;
    const VoiceId va = m.Play(&a, 1.f, false);
    m.Play(&b, 1.f, false);
    m.SetPaused(va, true);
    EXPECT_TRUE(m.IsActive(va));
    EXPECT_FALSE(m.IsPlaying(va));
    EXPECT_FLOAT_EQ(MixFrames(m, 10).L(5), 0.5f);
    m.SetPaused(va, false);
    EXPECT_FLOAT_EQ(MixFrames(m, 10).L(5), 0.75f);
}

TEST(AudioMixerTest, VoiceAndMasterVolumesMultiplyAndGlide) {
    const AudioClip clip = Constant(0.8f, 10000);
    AudioMixer m;
    const VoiceId v = m.Play(&clip, 0.5f, true);
    EXPECT_FLOAT_EQ(MixFrames(m, 10).L(0), 0.4f);  // a new voice starts at its volume
    m.SetMasterVolume(0.5f);
    const Output o = MixFrames(m, 2 * AudioMixer::kRampFrames);
    // The change glides over the ramp instead of stepping.
    EXPECT_GT(o.L(0), 0.2f);
    EXPECT_LT(o.L(0), 0.4f);
    EXPECT_LT(o.L(AudioMixer::kRampFrames / 2), o.L(0));
    EXPECT_FLOAT_EQ(o.L(AudioMixer::kRampFrames), 0.2f);
    m.SetVolume(v, 0.f);
    EXPECT_FLOAT_EQ(MixFrames(m, 2 * AudioMixer::kRampFrames).L(AudioMixer::kRampFrames + 1), 0.f);
    m.SetVolume(v, 7.f);  // clamped to 1
    EXPECT_FLOAT_EQ(MixFrames(m, 2 * AudioMixer::kRampFrames).L(AudioMixer::kRampFrames + 1), 0.4f);
}

TEST(AudioMixerTest, StaleIdsDoNotTouchTheVoiceThatReusedTheSlot) {
    const AudioClip clip = Constant(0.3f, 1000);
    AudioMixer m;
    const VoiceId first = m.Play(&clip, 1.f, false);
    m.Stop(first);
    const VoiceId second = m.Play(&clip, 1.f, false);
    ASSERT_NE(first, second);
    m.Stop(first);
    m.SetVolume(first, 0.f);
    EXPECT_TRUE(m.IsPlaying(second));
    // The first voice's fade-out is over after its release.
    EXPECT_FLOAT_EQ(MixFrames(m, AudioMixer::kReleaseFrames + 4).L(AudioMixer::kReleaseFrames + 2),
                    0.3f);
    EXPECT_EQ(m.Play(nullptr, 1.f, false), 0u);
}

TEST(AudioMixerTest, ClipGoingAwaySilencesItsVoices) {
    AudioMixer m;
    const AudioClip kept = Constant(0.25f, 1000);
    m.Play(&kept, 1.f, true);
    VoiceId gone;
    {
        const AudioClip temporary = Constant(0.5f, 1000);
        gone = m.Play(&temporary, 1.f, true);
    }
    EXPECT_FALSE(m.IsActive(gone));
    EXPECT_FLOAT_EQ(MixFrames(m, 4).L(2), 0.25f);
}

TEST(AudioMixerTest, FullMixerGivesTheOldestOneShotsSlotAway) {
    const AudioClip clip = Constant(0.01f, 1000);
    AudioMixer m;
    const VoiceId loop = m.Play(&clip, 1.f, true);
    std::vector<VoiceId> shots;
    for (int i = 1; i < AudioMixer::kMaxVoices; ++i) shots.push_back(m.Play(&clip, 1.f, false));
    const VoiceId extra = m.Play(&clip, 1.f, false);
    EXPECT_TRUE(m.IsActive(extra));
    EXPECT_TRUE(m.IsActive(loop));
    EXPECT_FALSE(m.IsActive(shots.front()));
    EXPECT_TRUE(m.IsActive(shots.back()));
    EXPECT_EQ(m.ActiveVoiceCount(), AudioMixer::kMaxVoices);
}

// Every way a sounding voice can be cut: it is over at once for the caller, and its sound falls
// to silence over the release instead of stopping dead.
TEST(AudioMixerTest, EveryCutFadesOutOverTheRelease) {
    const AudioClip clip = Constant(0.3f, 20000);
    struct Case {
        const char* name;
        void (*cut)(AudioMixer&, VoiceId, const AudioClip&);
    };
    const Case cases[] = {
        {"Stop", [](AudioMixer& m, VoiceId v, const AudioClip&) { m.Stop(v); }},
        {"StopAll", [](AudioMixer& m, VoiceId, const AudioClip&) { m.StopAll(); }},
        {"stolen",
         [](AudioMixer& m, VoiceId, const AudioClip& c) {
             static const AudioClip silence = Constant(0.f, 20000);
             for (int i = 1; i < AudioMixer::kMaxVoices; ++i) m.Play(&silence, 1.f, false);
             m.Play(&silence, 1.f, false);
             (void)c;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AudioMixer m;
        const VoiceId v = m.Play(&clip, 1.f, false);
        MixFrames(m, 100);
        c.cut(m, v, clip);
        EXPECT_FALSE(m.IsActive(v));
        EXPECT_EQ(m.FadingVoiceCount(), 1);
        const Output o = MixFrames(m, AudioMixer::kReleaseFrames + 10);
        EXPECT_NEAR(o.L(0), 0.3f, 0.3f / AudioMixer::kReleaseFrames + 1e-6f);
        EXPECT_NEAR(o.L(AudioMixer::kReleaseFrames / 2), 0.15f, 0.01f);
        for (int f = 1; f < AudioMixer::kReleaseFrames + 10; ++f)
            ASSERT_LE(std::fabs(o.L(f) - o.L(f - 1)), 0.3f / AudioMixer::kReleaseFrames + 1e-5f)
                << f;
        EXPECT_EQ(o.L(AudioMixer::kReleaseFrames + 5), 0.f);
        EXPECT_EQ(m.FadingVoiceCount(), 0);
    }
    // Nothing to fade: a paused voice, or everything paused, is silent already.
    AudioMixer m;
    const VoiceId paused = m.Play(&clip, 1.f, false);
    m.SetPaused(paused, true);
    m.Stop(paused);
    EXPECT_EQ(m.FadingVoiceCount(), 0);
    m.Play(&clip, 1.f, false);
    m.PauseAll(true);
    m.StopAll();
    EXPECT_EQ(m.FadingVoiceCount(), 0);
}

TEST(AudioMixerTest, NullDeviceRecordsRequestsAndAdvancesWithTheFrameTime) {
    NullAudioDevice device;
    AudioMixer m(&device);
    ASSERT_TRUE(device.Open(m));
    const AudioClip clip("blip", 1, std::vector<float>(4410, 0.1f));  // 0.1 s
    const VoiceId v = m.Play(&clip, 0.7f, false);
    m.SetVolume(v, 0.3f);
    ASSERT_EQ(device.events().size(), 2u);
    EXPECT_EQ(device.events()[0].kind, AudioEvent::Kind::Play);
    EXPECT_FLOAT_EQ(device.events()[0].volume, 0.7f);
    EXPECT_EQ(device.events()[1].kind, AudioEvent::Kind::Volume);
    EXPECT_EQ(device.CountPlays("blip"), 1);
    for (int i = 0; i < 5; ++i) device.Pump(1.f / 60.f);
    EXPECT_TRUE(m.IsPlaying(v));
    EXPECT_NEAR(m.Time(v), 5.f / 60.f, 1.f / 44100.f);
    device.Pump(1.f / 60.f);
    EXPECT_FALSE(m.IsActive(v));
}

class AudioSourceTest : public ::testing::Test {
  protected:
    AudioSourceTest()
        : go(GameObject::Create("speaker")), source(go->AddComponent<AudioSource>()) {}
    AudioMixer& mixer() { return world.System<AudioSystem>().mixer(); }
    NullAudioDevice& device() {
        return dynamic_cast<NullAudioDevice&>(world.System<AudioSystem>().device());
    }

    World world;
    GameObject* go;
    AudioSource* source;
    AudioClip music{"music", 1, std::vector<float>(44100, 0.2f)};  // 1 s
    AudioClip shot{"shot", 1, std::vector<float>(4410, 0.1f)};     // 0.1 s
};

TEST_F(AudioSourceTest, MainClipLoopsWhileOneShotsPlayOverItAndEnd) {
    source->SetClip(&music);
    source->SetLoop(true);
    source->Play();
    source->PlayOneShot(&shot, 0.5f);
    EXPECT_EQ(mixer().ActiveVoiceCount(), 2);
    EXPECT_EQ(device().CountPlays("music", true), 1);
    world.RunSeconds(0.5f);
    EXPECT_EQ(mixer().ActiveVoiceCount(), 1);  // the one-shot is over
    EXPECT_TRUE(source->isPlaying());
    world.RunSeconds(1.f);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), 0.5f, 0.02f);  // wrapped round
    source->Play();                            // restarts rather than doubling
    EXPECT_EQ(mixer().ActiveVoiceCount(), 1);
    EXPECT_FLOAT_EQ(source->time(), 0.f);
}

TEST_F(AudioSourceTest, VolumeMuteAndStopReachEveryVoice) {
    source->SetClip(&music);
    source->Play();
    source->PlayOneShot(&shot, 0.5f);
    source->SetVolume(0.4f);
    int volumes = 0;
    float oneShotVolume = -1.f;
    for (const AudioEvent& e : device().events()) {
        if (e.kind != AudioEvent::Kind::Volume) continue;
        ++volumes;
        if (e.clip == &shot) oneShotVolume = e.volume;
    }
    EXPECT_EQ(volumes, 2);
    EXPECT_FLOAT_EQ(oneShotVolume, 0.2f);
    source->SetMute(true);
    std::vector<float> out(64 * 2 * 4);
    mixer().Mix(out.data(), 64 * 4);
    EXPECT_FLOAT_EQ(out.back(), 0.f);
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(mixer().ActiveVoiceCount(), 0);
}

TEST_F(AudioSourceTest, EveryOneShotFollowsTheSourceHoweverMany) {
    source->SetClip(&music);
    source->SetLoop(true);
    source->Play();
    for (int i = 0; i < 40; ++i) source->PlayOneShot(&music);
    EXPECT_EQ(mixer().ActiveVoiceCount(), AudioMixer::kMaxVoices);
    source->SetVolume(0.f);
    std::vector<float> out(2 * 1024);
    mixer().Mix(out.data(), 1024);
    EXPECT_EQ(out.back(), 0.f) << "a voice escaped the volume";
    source->Stop();
    EXPECT_EQ(mixer().ActiveVoiceCount(), 0);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, PauseFreezesAndUnPauseResumes) {
    source->SetClip(&music);
    source->Play();
    world.RunSeconds(0.25f);
    source->Pause();
    EXPECT_FALSE(source->isPlaying());
    const float at = source->time();
    world.RunSeconds(0.5f);
    EXPECT_FLOAT_EQ(source->time(), at);
    source->UnPause();
    EXPECT_TRUE(source->isPlaying());
    world.RunSeconds(1.f);
    EXPECT_FALSE(source->isPlaying());  // not looping: ended
}

TEST_F(AudioSourceTest, ApplicationPauseSilencesTheWorld) {
    source->SetClip(&music);
    source->Play();
    world.RunSeconds(0.1f);
    world.SendApplicationPause(true);
    EXPECT_TRUE(mixer().allPaused());
    const float at = source->time();
    world.RunSeconds(2.f);
    EXPECT_FLOAT_EQ(source->time(), at);
    world.SendApplicationPause(false);
    world.RunSeconds(0.1f);
    EXPECT_GT(source->time(), at);
}

TEST_F(AudioSourceTest, DeactivatingTheObjectStopsItsSound) {
    source->SetClip(&music);
    source->SetLoop(true);
    source->Play();
    go->SetActive(false);
    EXPECT_EQ(mixer().ActiveVoiceCount(), 0);
}

}  // namespace

#if GTEST_HAS_DEATH_TEST
// Something may end the program with exit() while a world still stands (Xlib does when the
// display goes away): a clip kept by a static made before the first mixer then goes after the
// list of live mixers would have, and must still find it whole (the sanitizer build sees a
// use after free otherwise).
TEST(AudioMixerDeathTest, AClipKeptByAStaticGoesQuietlyOnExitMidRun) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");  // a fresh process: statics in this order
    EXPECT_EXIT(
        {
            static const AudioClip kept = Constant(0.1f, 4410);
            NullAudioDevice device;
            AudioMixer mixer(&device);
            mixer.Play(&kept, 1.f, true);
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}
#endif
