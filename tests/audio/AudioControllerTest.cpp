#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "audio/AudioController.h"
#include "data/DATA_RESOURCES.h"
#include "data/PreferenceFixture.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"

using engine::AudioClip;
using engine::AudioEvent;
using Audio = DATA_RESOURCES::AUDIO;

namespace {

constexpr float kFrame = 1.f / 60.f;
constexpr const char* kLateClip = "Audios/Effect/test_arrives_later";
constexpr const char* kLoopEffect = "Audios/Effect/test_loop";

std::shared_ptr<AudioClip> Clip(const std::string& name, float seconds) {
    return std::make_shared<AudioClip>(
        name, 1, std::vector<float>(static_cast<size_t>(seconds * 44100.f), 0.1f));
}

class AudioControllerTest : public PreferenceFixture {
  protected:
    void SetUp() override {
        PreferenceFixture::SetUp();
        engine::Resources::Put<AudioClip>(Audio::BACKGROUND, Clip("background", 2.f));
        engine::Resources::Put<AudioClip>(Audio::EFFECT_CLICK, Clip("button_click_04", 0.05f));
        engine::Resources::Put<AudioClip>(Audio::BALL_BREAK1, Clip("ball_break_01", 0.3f));
        engine::Resources::Put<AudioClip>(Audio::BALL_BREAK2, Clip("ball_break_02", 0.08f));
        engine::Resources::Put<AudioClip>(Audio::COIN_COLLECT, Clip("coin_collect", 0.3f));
        engine::Resources::Put<AudioClip>(kLoopEffect, Clip("test_loop", 0.25f));
        engine::GameObject* go = engine::GameObject::Create("AudioController");
        source = go->AddComponent<engine::AudioSource>();
        audio = go->AddComponent<AudioController>();
    }

    DataGame& data() { return Preference::Instance().DataGame; }
    engine::NullAudioDevice& device() {
        return dynamic_cast<engine::NullAudioDevice&>(world.System<engine::AudioSystem>().device());
    }
    int Plays(const char* clipName) { return device().CountPlays(clipName); }
    void RunFrames(int n) { world.RunFrames(n, kFrame); }

    engine::World world;
    engine::AudioSource* source = nullptr;
    AudioController* audio = nullptr;
};

TEST_F(AudioControllerTest, FindsTheSourceOnItsObject) { EXPECT_EQ(audio->AudioSource(), source); }

TEST_F(AudioControllerTest, SoundOffPlaysAndLoadsNoEffectButMusicStillPlays) {
    data().IsSound = false;
    audio->PlayOneShot(Audio::BALL_BREAK1);
    audio->PlayOneShot(Audio::EFFECT_CLICK);
    RunFrames(10);
    EXPECT_EQ(Plays(""), 0);
    EXPECT_TRUE(audio->AudioClips.empty());
    audio->PlayLoop(Audio::BACKGROUND);
    EXPECT_EQ(device().CountPlays("background", true), 1);
    EXPECT_TRUE(source->isPlaying());
}

TEST_F(AudioControllerTest, MusicOffStillResetsTheVolumeAndCancelsTheFade) {
    audio->PlayLoop(Audio::BACKGROUND);
    audio->StopBackgroundMusic(Audio::BACKGROUND);
    RunFrames(10);
    ASSERT_LT(source->volume(), 0.9f);
    data().IsMusic = false;
    audio->PlayLoop(Audio::BACKGROUND2);
    EXPECT_FLOAT_EQ(source->volume(), 1.f);
    EXPECT_FALSE(audio->IsFading());
    RunFrames(60);
    EXPECT_EQ(device().CountPlays("", true), 1);  // only the first track ever started
    EXPECT_TRUE(source->isPlaying());             // the abandoned fade never stopped it
}

TEST_F(AudioControllerTest, MissingClipIsSilentAndTriedAgainNextTime) {
    audio->PlayOneShot(kLateClip);
    audio->PlayLoop(kLateClip);
    EXPECT_FALSE(audio->CheckClipExist(kLateClip));
    EXPECT_EQ(audio->AudioClips.count(kLateClip), 0u);
    EXPECT_FALSE(audio->haveOtherSoundPlay);
    EXPECT_EQ(Plays(""), 0);
    engine::Resources::Put<AudioClip>(kLateClip, Clip("test_arrives_later", 0.2f));
    audio->PlayOneShot(kLateClip);
    EXPECT_EQ(Plays("test_arrives_later"), 1);
    EXPECT_EQ(audio->AudioClips.count(kLateClip), 1u);
}

TEST_F(AudioControllerTest, ClipsAreLoadedOnceAndServedFromTheCache) {
    int loads = 0;
    engine::Resources::Register<AudioClip>("Audios/Effect/test_counted", [&loads] {
        ++loads;
        return Clip("test_counted", 0.1f);
    });
    for (int i = 0; i < 3; ++i) {
        audio->PlayOneShot("Audios/Effect/test_counted");
        RunFrames(10);
    }
    audio->StopBackgroundMusic("Audios/Effect/test_counted");
    audio->PlayLoop("Audios/Effect/test_counted");
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(Plays("test_counted"), 4);
}

// Each step is a request or a number of frames to run; the expectation is how often each
// clip sounded in the end.
struct ClickCase {
    const char* name;
    std::vector<std::string> steps;  // a resource path, or "+N" to run N frames
    int clicks;
    int breaks;
    int hits;
};

class ClickWindowTest : public AudioControllerTest,
                        public ::testing::WithParamInterface<ClickCase> {};

TEST_P(ClickWindowTest, SoundsWhatTheWindowAllows) {
    const ClickCase& c = GetParam();
    for (const std::string& step : c.steps) {
        if (step[0] == '+')
            RunFrames(std::stoi(step.substr(1)));
        else
            audio->PlayOneShot(step);
    }
    RunFrames(30);
    EXPECT_EQ(Plays("button_click_04"), c.clicks);
    EXPECT_EQ(Plays("ball_break_01"), c.breaks);
    EXPECT_EQ(Plays("ball_break_02"), c.hits);
}

const std::string kClick = Audio::EFFECT_CLICK;
const std::string kBreak = Audio::BALL_BREAK1;
const std::string kHit = Audio::BALL_BREAK2;

// 0.07 s is 4.2 frames: a wait of 0.07 s ends in the fifth frame.
INSTANTIATE_TEST_SUITE_P(
    Cases, ClickWindowTest,
    ::testing::Values(ClickCase{"ClickAlone", {kClick}, 1, 0, 0},
                      ClickCase{"ClickRightAfterAnEffect", {kBreak, "+2", kClick}, 0, 1, 0},
                      ClickCase{"ClickAfterTheWindow", {kBreak, "+5", kClick}, 1, 1, 0},
                      ClickCase{"EffectDuringTheClickDelay", {kClick, "+2", kBreak}, 0, 1, 0},
                      ClickCase{"TwoQuickClicks", {kClick, "+2", kClick}, 1, 0, 0},
                      ClickCase{"TwoClicksApart", {kClick, "+6", kClick}, 2, 0, 0},
                      ClickCase{"HitTwiceInTheWindow", {kHit, "+2", kHit}, 0, 0, 1},
                      ClickCase{"HitTwiceApart", {kHit, "+5", kHit}, 0, 0, 2},
                      ClickCase{"HitRightAfterAnotherEffect", {kBreak, kHit}, 0, 1, 0},
                      ClickCase{"OtherEffectTwiceInTheWindow", {kBreak, kBreak}, 0, 2, 0},
                      ClickCase{
                          "EffectsKeepTheWindowOpen", {kBreak, "+3", kBreak, "+3", kHit}, 0, 2, 0}),
    [](const ::testing::TestParamInfo<ClickCase>& info) { return std::string(info.param.name); });

TEST_F(AudioControllerTest, ClickSoundsOnlyAfterItsDelay) {
    audio->PlayOneShot(Audio::EFFECT_CLICK);
    RunFrames(4);  // 0.067 s
    EXPECT_EQ(Plays("button_click_04"), 0);
    RunFrames(1);
    EXPECT_EQ(Plays("button_click_04"), 1);
}

TEST_F(AudioControllerTest, StopBackgroundMusicFadesOverHalfASecondThenStops) {
    audio->PlayLoop(Audio::BACKGROUND);
    audio->SoundEffectLoop.push_back(Audio::BACKGROUND);
    audio->PlayOneShot(Audio::COIN_COLLECT);
    audio->StopBackgroundMusic(Audio::BACKGROUND);
    audio->StopBackgroundMusic(Audio::BACKGROUND2);  // a second call restarts the same fade
    EXPECT_FLOAT_EQ(source->volume(), 1.f);
    float last = 1.f;
    for (int frame = 1; frame < 30; ++frame) {
        RunFrames(1);
        EXPECT_LT(source->volume(), last) << "frame " << frame;
        EXPECT_NEAR(source->volume(), 1.f - frame * kFrame / 0.5f, 1e-4f);
        last = source->volume();
    }
    EXPECT_TRUE(source->isPlaying());
    RunFrames(1);  // 0.5 s
    EXPECT_FALSE(audio->IsFading());
    EXPECT_FALSE(source->isPlaying());
    EXPECT_FLOAT_EQ(source->volume(), 1.f);
    // Only the name given to the last call leaves the loop list.
    EXPECT_EQ(audio->SoundEffectLoop, std::vector<std::string>{Audio::BACKGROUND});
}

TEST_F(AudioControllerTest, FadeWithNothingPlayingStillEndsAtFullVolume) {
    audio->StopBackgroundMusic(Audio::BACKGROUND);
    RunFrames(15);
    EXPECT_NEAR(source->volume(), 0.5f, 1e-4f);
    RunFrames(15);
    EXPECT_FALSE(audio->IsFading());
    EXPECT_FLOAT_EQ(source->volume(), 1.f);
}

// Asks for the fade from its first Update, before the controller's own Update in that frame.
struct FadeRequester : engine::Behaviour {
    AudioController* audio = nullptr;
    void Update() override {
        if (audio) audio->StopBackgroundMusic(Audio::BACKGROUND);
        audio = nullptr;
    }
};

TEST_F(AudioControllerTest, FadeAskedMidFrameStartsWithTheNextFrame) {
    engine::GameObject* requesterObject = engine::GameObject::Create("Requester");
    auto* requester = requesterObject->AddComponent<FadeRequester>();
    engine::GameObject* go = engine::GameObject::Create("LaterController");
    auto* later = go->AddComponent<engine::AudioSource>();
    auto* controller = go->AddComponent<AudioController>();
    requester->audio = controller;
    RunFrames(1);
    EXPECT_TRUE(controller->IsFading());
    EXPECT_FLOAT_EQ(later->volume(), 1.f);
    RunFrames(29);
    EXPECT_TRUE(controller->IsFading());
    RunFrames(1);
    EXPECT_FALSE(controller->IsFading());
}

TEST_F(AudioControllerTest, PlayLoopDuringAFadeAbandonsItAtFullVolume) {
    audio->PlayLoop(Audio::BACKGROUND);
    audio->StopBackgroundMusic(Audio::BACKGROUND);
    RunFrames(20);
    audio->PlayLoop(Audio::BACKGROUND);
    EXPECT_FLOAT_EQ(source->volume(), 1.f);
    RunFrames(60);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_TRUE(source->loop());
    EXPECT_TRUE(audio->isPlaying);
    EXPECT_EQ(device().CountPlays("background", true), 2);
}

TEST_F(AudioControllerTest, EffectsDuringTheFadeDoNotCancelIt) {
    audio->PlayLoop(Audio::BACKGROUND);
    audio->StopBackgroundMusic(Audio::BACKGROUND);
    RunFrames(10);
    audio->PlayOneShot(Audio::BALL_BREAK1);  // stops every routine of the controller
    RunFrames(20);
    EXPECT_FALSE(audio->IsFading());
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioControllerTest, LoopingEffectRepeatsUntilRemovedFromTheList) {
    audio->SoundEffectLoop.push_back(kLoopEffect);
    audio->StartCoroutine(audio->_PlayLoopSoundEffect(kLoopEffect));
    EXPECT_EQ(Plays("test_loop"), 1);
    RunFrames(31);  // 0.52 s: twice more, at 0.25 s and 0.5 s
    EXPECT_EQ(Plays("test_loop"), 3);
    audio->StopLoopSoundEffect(kLoopEffect);
    RunFrames(60);
    EXPECT_EQ(Plays("test_loop"), 3);

    audio->SoundEffectLoop.push_back(kLoopEffect);
    audio->StartCoroutine(audio->_PlayLoopSoundEffect(kLoopEffect));
    audio->StopAllLoopSoundEffect();
    RunFrames(60);
    EXPECT_EQ(Plays("test_loop"), 4);
    EXPECT_TRUE(audio->SoundEffectLoop.empty());
}

TEST_F(AudioControllerTest, LoopingEffectNotInTheListNeverPlays) {
    audio->StartCoroutine(audio->_PlayLoopSoundEffect(kLoopEffect));
    RunFrames(30);
    EXPECT_EQ(Plays("test_loop"), 0);
}

TEST_F(AudioControllerTest, VibrationHooksOnlyCountWhateverTheSetting) {
    for (bool vibrate : {true, false}) {
        data().IsVibrate = vibrate;
        audio->PlayVibrate();
        audio->PlayDeadVibrate();
        audio->PlayDeadVibrate();
    }
    EXPECT_EQ(audio->VibrateRequests(), 2);
    EXPECT_EQ(audio->DeadVibrateRequests(), 4);
    EXPECT_EQ(Plays(""), 0);
    EXPECT_TRUE(data().IsVibrate == false);
}

TEST_F(AudioControllerTest, WithoutASourceRequestsAreIgnored) {
    engine::GameObject* bare = engine::GameObject::Create("Bare");
    auto* lonely = bare->AddComponent<AudioController>();
    lonely->PlayOneShot(Audio::BALL_BREAK1);
    lonely->PlayLoop(Audio::BACKGROUND);
    lonely->StopBackgroundMusic(Audio::BACKGROUND);
    RunFrames(40);
    EXPECT_EQ(lonely->AudioSource(), nullptr);
    EXPECT_EQ(lonely->AudioClips.size(), 2u);
}

}  // namespace
