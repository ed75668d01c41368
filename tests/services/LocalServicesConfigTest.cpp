#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/util/Log.h"
#include "services/LocalServicesConfig.h"

namespace {

TEST(LocalServicesConfigTest, AGoodFileSetsEveryKnownKey) {
    LocalServicesConfig read;
    std::string problem;
    const char* text =
        "# local services\n"
        "application_id = app-1\n"
        "rewarded_unit_id=unit-2\r\n"
        "placement_id = place\n"
        "leaderboard_id = best\n"
        "request_available = false   # none from this one\n"
        "request_load_fails = yes\n"
        "placement_available = 0\n"
        "sign_in_accepted = false\n"
        "request_load_seconds = 0.25\n"
        "placement_load_seconds = 60\n"
        "video_seconds = 3\n"
        "close_after_seconds = 0\n"
        "choice = close\n"
        "network_seed = 4294967295\n";
    ASSERT_TRUE(LocalServicesConfig::Parse(text, read, problem)) << problem;
    EXPECT_EQ(read.applicationId, "app-1");
    EXPECT_EQ(read.rewardedUnitId, "unit-2");
    EXPECT_EQ(read.placementId, "place");
    EXPECT_EQ(read.leaderboardId, "best");
    EXPECT_FALSE(read.requestAvailable);
    EXPECT_TRUE(read.requestLoadFails);
    EXPECT_FALSE(read.placementAvailable);
    EXPECT_FALSE(read.signInAccepted);
    EXPECT_FLOAT_EQ(read.requestLoadSeconds, 0.25f);
    EXPECT_FLOAT_EQ(read.placementLoadSeconds, 60.f);
    EXPECT_FLOAT_EQ(read.videoSeconds, 3.f);
    EXPECT_FLOAT_EQ(read.closeAfterSeconds, 0.f);
    EXPECT_EQ(read.choice, LocalServicesConfig::Choice::Close);
    EXPECT_EQ(read.networkSeed, 4294967295u);
}

// What a replay keeps of its session's settings reads back to the same settings.
TEST(LocalServicesConfigTest, TheSettingsAsTextReadBackTheSame) {
    LocalServicesConfig set;
    set.applicationId = "app-9";
    set.requestAvailable = false;
    set.placementLoadSeconds = 0.1f;
    set.videoSeconds = 59.9f;
    set.choice = LocalServicesConfig::Choice::Fail;
    set.signInAccepted = false;
    set.networkSeed = 123456789u;
    for (const LocalServicesConfig& config : {LocalServicesConfig{}, set}) {
        LocalServicesConfig read;
        std::string problem;
        ASSERT_TRUE(LocalServicesConfig::Parse(config.Text(), read, problem)) << problem;
        EXPECT_EQ(read.Text(), config.Text());
        EXPECT_EQ(read.placementLoadSeconds, config.placementLoadSeconds);
        EXPECT_EQ(read.videoSeconds, config.videoSeconds);
        EXPECT_EQ(read.choice, config.choice);
    }
}

TEST(LocalServicesConfigTest, HostileFilesAreRejectedWholeWithTheDefaultsKept) {
    struct Case {
        std::string text;
        const char* says;  // a piece of the problem's wording
    };
    const Case cases[] = {
        {"video_seconds = lots\n", "video_seconds needs a number"},
        {"video_seconds = 1e300\n", "video_seconds needs a number"},
        {"video_seconds = nan\n", "video_seconds needs a number"},
        {"video_seconds = -1\n", "video_seconds needs a number"},
        {"video_seconds = 0x10\n", "video_seconds needs a number"},
        {"video_seconds = 1e1\n", "video_seconds needs a number"},
        {"video_seconds = inf\n", "video_seconds needs a number"},
        {"video_seconds = +2\n", "video_seconds needs a number"},
        {"video_seconds = 1.2.3\n", "video_seconds needs a number"},
        {"video_seconds = .\n", "video_seconds needs a number"},
        {"request_load_seconds = 61\n", "request_load_seconds"},
        {"request_available = maybe\n", "true or false"},
        {"network_seed = 4294967296\n", "network_seed"},
        {"network_seed = -3\n", "network_seed"},
        {"choice = 7\n", "watch, close or fail"},
        {"placement_id = two words\n", "placement_id needs an identifier"},
        {"leaderboard_id = \n", "leaderboard_id needs an identifier"},
        {"application_id = " + std::string(129, 'a') + "\n", "application_id needs an identifier"},
        {"video_seconds = 2\nads_everywhere = true\n", "line 2: unknown key \"ads_everywhere\""},
        {"just some words\n", "expected key = value"},
        // A byte-order mark anywhere but at the start is part of a key, and shown.
        {"video_seconds = 2\n\xEF\xBB\xBF"
         "choice = watch\n",
         "line 2: unknown key \"\\xEF\\xBB\\xBFchoice\""},
        {std::string("video_seconds\0= 2\n", 18), "control character"},
        {std::string(LocalServicesConfig::kMaxFileBytes + 1, '#'), "larger than"},
    };
    for (const Case& c : cases) {
        LocalServicesConfig read;
        read.videoSeconds = 42.f;  // whatever was there goes back to the defaults
        std::string problem;
        EXPECT_FALSE(LocalServicesConfig::Parse(c.text, read, problem)) << c.text.substr(0, 60);
        EXPECT_NE(problem.find(c.says), std::string::npos) << problem;
        EXPECT_FLOAT_EQ(read.videoSeconds, LocalServicesConfig{}.videoSeconds);
        EXPECT_EQ(read.placementId, LocalServicesConfig{}.placementId);
    }
}

TEST(LocalServicesConfigTest, AByteOrderMarkAndPlainDecimalsAreRead) {
    struct Case {
        const char* text;
        float seconds;
    };
    const Case cases[] = {
        {"\xEF\xBB\xBFvideo_seconds = 2\n", 2.f},
        {"\xEF\xBB\xBF# made on Windows\r\nvideo_seconds = 0.25\r\n", 0.25f},
        {"video_seconds = 60.\n", 60.f},
        {"video_seconds = .5\n", 0.5f},
        {"video_seconds = 007\n", 7.f},
    };
    for (const Case& c : cases) {
        LocalServicesConfig read;
        std::string problem;
        EXPECT_TRUE(LocalServicesConfig::Parse(c.text, read, problem)) << c.text << problem;
        EXPECT_FLOAT_EQ(read.videoSeconds, c.seconds) << c.text;
    }
}

TEST(LocalServicesConfigTest, AKeySetTwiceKeepsTheLaterValueAndIsPointedOut) {
    LocalServicesConfig read;
    std::string problem;
    std::vector<std::string> notes;
    ASSERT_TRUE(LocalServicesConfig::Parse(
        "video_seconds = 3\nchoice = close\nvideo_seconds = 4\n\nvideo_seconds = 5\n", read,
        problem, &notes))
        << problem;
    EXPECT_FLOAT_EQ(read.videoSeconds, 5.f);
    EXPECT_EQ(read.choice, LocalServicesConfig::Choice::Close);
    ASSERT_EQ(notes.size(), 2u);
    EXPECT_EQ(notes[0],
              "line 3: video_seconds is set again (before on line 1); the value here is used");
    EXPECT_EQ(notes[1],
              "line 5: video_seconds is set again (before on line 3); the value here is used");
}

TEST(LocalServicesConfigTest, ARejectedFileInTheDataFolderIsOneWarningAndTheDefaults) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / "kestrony_services_cfg_test";
    std::filesystem::create_directories(dir);
    const std::filesystem::path file = dir / std::string(LocalServicesConfig::kFileName);
    {
        std::FILE* out = std::fopen(file.c_str(), "wb");
        ASSERT_TRUE(out);
        std::fputs("video_seconds = 9\nchoice = [1, 2]\n", out);
        std::fclose(out);
    }
    LocalServicesConfig::Current().videoSeconds = 0.f;
    const int warnings = engine::Log::WarningCount();
    LocalServicesConfig::LoadFolder(dir.string());
    EXPECT_EQ(engine::Log::WarningCount(), warnings + 1);
    EXPECT_FLOAT_EQ(LocalServicesConfig::Current().videoSeconds,
                    LocalServicesConfig{}.videoSeconds);

    std::filesystem::remove(file);
    LocalServicesConfig::Current().videoSeconds = 0.f;
    LocalServicesConfig::LoadFolder(dir.string());
    EXPECT_EQ(engine::Log::WarningCount(), warnings + 1) << "no file: nothing to say";
    EXPECT_FLOAT_EQ(LocalServicesConfig::Current().videoSeconds, 0.f);
    std::filesystem::remove_all(dir);
}

TEST(LocalServicesConfigTest, OnlyASmallRegularFileIsReadAndNothingElseIsWaitedOn) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / "kestrony_services_cfg_special";
    fs::remove_all(dir);
    struct Case {
        const char* name;
        void (*make)(const fs::path& file);
        const char* says;
    };
    const Case cases[] = {
#ifndef __EMSCRIPTEN__  // node's file system has no pipes
        // Opening a pipe for reading waits for a writer, for ever if none comes.
        {"a pipe", [](const fs::path& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0600), 0); },
         "it is a pipe, not a text file"},
#endif
        {"a folder", [](const fs::path& f) { fs::create_directory(f); },
         "it is a folder, not a text file"},
        // 100 MB without writing them: refused on its size, before a byte is read.
        {"a huge file",
         [](const fs::path& f) {
             std::FILE* out = std::fopen(f.c_str(), "wb");
             ASSERT_TRUE(out);
             std::fclose(out);
             fs::resize_file(f, 100u << 20);
         },
         "larger than"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::create_directories(dir);
        const fs::path file = dir / std::string(LocalServicesConfig::kFileName);
        c.make(file);
        LocalServicesConfig::Current().videoSeconds = 0.f;
#ifndef __EMSCRIPTEN__  // the message is checked where stderr can be captured
        testing::internal::CaptureStderr();
#endif
        const int warnings = engine::Log::WarningCount();
        LocalServicesConfig::LoadFolder(dir.string());
        EXPECT_EQ(engine::Log::WarningCount(), warnings + 1);
#ifndef __EMSCRIPTEN__
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_NE(said.find(c.says), std::string::npos) << said;
#endif
        EXPECT_FLOAT_EQ(LocalServicesConfig::Current().videoSeconds,
                        LocalServicesConfig{}.videoSeconds);
        fs::remove_all(dir);
    }
}

TEST(LocalServicesConfigTest, TheAdsModesScriptTheNetworks) {
    LocalServicesConfig c;
    ASSERT_TRUE(c.ApplyAdsMode("none"));
    EXPECT_FALSE(c.requestAvailable || c.placementAvailable);
    ASSERT_TRUE(c.ApplyAdsMode("skip"));
    EXPECT_TRUE(c.requestAvailable && c.placementAvailable);
    EXPECT_EQ(c.choice, LocalServicesConfig::Choice::Close);
    ASSERT_TRUE(c.ApplyAdsMode("fail"));
    EXPECT_EQ(c.choice, LocalServicesConfig::Choice::Fail);
    ASSERT_TRUE(c.ApplyAdsMode("ready"));
    EXPECT_EQ(c.choice, LocalServicesConfig::Choice::Watch);
    EXPECT_FALSE(c.ApplyAdsMode("READY"));
    EXPECT_FALSE(c.ApplyAdsMode(""));
}

}  // namespace
