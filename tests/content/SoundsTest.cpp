#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "content/sounds/Sounds.h"
#include "data/DATA_RESOURCES.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/WavWriter.h"
#include "engine/core/Resources.h"

using engine::AudioClip;
using Audio = DATA_RESOURCES::AUDIO;

namespace {

bool IsMusic(std::string_view path) {
    return path == Audio::BACKGROUND || path == Audio::BACKGROUND2;
}

float Peak(const AudioClip& c) {
    float p = 0.f;
    for (int i = 0; i < c.samples() * c.channels(); ++i) p = std::max(p, std::fabs(c.data()[i]));
    return p;
}

TEST(SoundsTest, EveryPlayedPathLoadsAClip) {
    content::RegisterSounds();
    for (const char* path :
         {Audio::BACKGROUND, Audio::BACKGROUND2, Audio::EFFECT_CLICK, Audio::BALL_BREAK1,
          Audio::BALL_BREAK2, Audio::BOSS, Audio::GUN_FIRE, Audio::REWARD, Audio::BOSS_DIE,
          Audio::BOMB, Audio::ROCKET, Audio::COIN_FLY, Audio::SUCCESS, Audio::LEVEL_UP,
          Audio::COIN_COLLECT, Audio::APPEAR}) {
        const AudioClip* clip = engine::Resources::Load<AudioClip>(path);
        ASSERT_NE(clip, nullptr) << path;
        EXPECT_EQ(engine::Resources::Load<AudioClip>(path), clip) << "loaded once";
        const std::string_view p(path);
        EXPECT_EQ(clip->name(), p.substr(p.rfind('/') + 1));
    }
    EXPECT_EQ(content::SoundPaths().size(), 17u);  // the game's sixteen and the refusal
    EXPECT_EQ(content::MakeSound("Audios/Effect/none"), nullptr);
}

TEST(SoundsTest, ClipsAreCleanAndOfTheirKindsLength) {
    for (std::string_view path : content::SoundPaths()) {
        const auto clip = content::MakeSound(path);
        ASSERT_TRUE(clip) << path;
        const float* d = clip->data();
        const int n = clip->samples();
        ASSERT_TRUE(std::all_of(d, d + n, [](float s) { return std::isfinite(s); })) << path;
        const float peak = Peak(*clip);
        EXPECT_GT(peak, 0.3f) << path;
        EXPECT_LE(peak, 0.9f) << path;  // headroom for the mix
        if (IsMusic(path)) {
            EXPECT_GE(clip->length(), 8.f) << path;
            EXPECT_LE(clip->length(), 16.f) << path;
            // Seamless: going round the loop is no bigger a step than the music takes anyway.
            float maxStep = 0.f;
            for (int i = 1; i < n; ++i) maxStep = std::max(maxStep, std::fabs(d[i] - d[i - 1]));
            EXPECT_LE(std::fabs(d[0] - d[n - 1]), maxStep) << path;
        } else {
            EXPECT_LE(clip->length(), 2.f) << path;
            // No click at either end.
            EXPECT_LT(std::fabs(d[0]), 0.05f) << path;
            EXPECT_LT(std::fabs(d[n - 1]), 0.01f) << path;
        }
    }
}

TEST(SoundsTest, SynthesisIsDeterministic) {
    for (const char* path : {Audio::BACKGROUND2, Audio::BOMB, Audio::COIN_COLLECT}) {
        const auto a = content::MakeSound(path);
        const auto b = content::MakeSound(path);
        ASSERT_EQ(a->samples(), b->samples());
        EXPECT_TRUE(std::equal(a->data(), a->data() + a->samples(), b->data())) << path;
    }
}

TEST(SoundsTest, WriteWavWritesAPcmFile) {
    const auto clip = content::MakeSound(Audio::EFFECT_CLICK);
    const auto path = std::filesystem::temp_directory_path() / "kestrony_click_test.wav";
    ASSERT_TRUE(engine::WriteWav(path.string(), *clip));
    EXPECT_EQ(std::filesystem::file_size(path), 44u + 2u * static_cast<unsigned>(clip->samples()));
    std::filesystem::remove(path);
    EXPECT_FALSE(engine::WriteWav("/nonexistent-dir/x.wav", *clip));
}

// KESTRONY_DUMP_SOUNDS=<folder> writes every clip there as WAV, to be listened to.
TEST(SoundsTest, DumpToWavWhenAsked) {
    const char* dir = std::getenv("KESTRONY_DUMP_SOUNDS");
    if (!dir || !*dir) GTEST_SKIP() << "set KESTRONY_DUMP_SOUNDS to a folder to write the clips";
    std::filesystem::create_directories(dir);
    for (std::string_view path : content::SoundPaths()) {
        const auto clip = content::MakeSound(path);
        EXPECT_TRUE(engine::WriteWav(
            (std::filesystem::path(dir) / (clip->name() + ".wav")).string(), *clip));
    }
}

}  // namespace
