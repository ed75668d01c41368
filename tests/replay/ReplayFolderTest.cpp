#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/util/Clock.h"
#include "replay/ReplayFolder.h"

namespace fs = std::filesystem;

namespace {

class ReplayFolderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        data = fs::temp_directory_path() /
               ("kestrony-replays-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(data);
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(data, ec);
    }
    // A session file of `bytes`, `age` seconds old.
    fs::path Session(int n, int age, uintmax_t bytes = 10) {
        const fs::path path = data / "replays" / ("session-" + std::to_string(n) + ".kreplay");
        std::ofstream(path) << std::string(10, 'x');
        fs::resize_file(path, bytes);
        fs::last_write_time(path, fs::file_time_type::clock::now() - std::chrono::seconds(age));
        return path;
    }
    fs::path data;
};

// The newest are kept, up to the count and the size together; the session being written stays
// whatever its age; files that are not replays are left alone.
TEST_F(ReplayFolderTest, TheNewestSessionsAreKeptWithinTheCountAndTheSize) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "the page keeps its replay elsewhere";
#endif
    std::string why;
    const std::string current =
        ReplayFolder::NewSession(data.string(), 638'000'000'000'000'000, why);
    ASSERT_FALSE(current.empty()) << why;
    EXPECT_EQ(fs::path(current).parent_path(), data / "replays");
    std::ofstream(current) << "now";
    for (int n = 0; n < 25; ++n) Session(n, 100 + n);
    std::ofstream(data / "replays" / "notes.txt") << "mine";
    ReplayFolder::Prune((data / "replays").string(), current);
    EXPECT_TRUE(fs::exists(current));
    EXPECT_TRUE(fs::exists(data / "replays" / "notes.txt"));
    int kept = 0;
    for (int n = 0; n < 25; ++n)
        kept += fs::exists(data / "replays" / ("session-" + std::to_string(n) + ".kreplay"));
    EXPECT_EQ(kept, static_cast<int>(ReplayFolder::kKept) - 1);
    EXPECT_TRUE(fs::exists(data / "replays" / "session-0.kreplay")) << "the newest stays";
    EXPECT_FALSE(fs::exists(data / "replays" / "session-24.kreplay")) << "the oldest goes";

    // Two large ones: the older goes once the two pass the size cap together.
    Session(100, 1, ReplayFolder::kMaxBytes / 2 + 1);
    Session(101, 2, ReplayFolder::kMaxBytes / 2 + 1);
    ReplayFolder::Prune((data / "replays").string(), current);
    EXPECT_TRUE(fs::exists(data / "replays" / "session-100.kreplay"));
    EXPECT_FALSE(fs::exists(data / "replays" / "session-101.kreplay"));

    // A second session started in the same second gets its own file.
    const std::string again = ReplayFolder::NewSession(data.string(), 638'000'000'000'000'000, why);
    EXPECT_NE(again, current);
}

}  // namespace
