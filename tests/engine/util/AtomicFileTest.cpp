#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/util/AtomicFile.h"

namespace fs = std::filesystem;
using engine::AtomicFile;

namespace {

class AtomicFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "kestrony-atomic-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root = pattern;
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }
    static std::string Contents(const fs::path& path) {
        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    static unsigned ModeOf(const fs::path& path) {
        struct stat info {};
        return ::stat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
    }
    fs::path root;
};

// The file is replaced whole with exactly the mode asked for, whatever the umask; a temporary
// a crash left, even a link planted in its place, is replaced rather than written through.
TEST_F(AtomicFileTest, ReplacesTheFileWithItsModeAndNeverWritesThroughALeftover) {
    const fs::path target = root / "server-token";
    const fs::path elsewhere = root / "elsewhere";
    std::ofstream(target) << "old token, longer than the new one\n";
    std::ofstream(elsewhere) << "untouched";
    fs::create_symlink(elsewhere, root / "server-token.new");

    const mode_t umaskWas = ::umask(0);
    const bool written = AtomicFile::WriteText(target.string(), "new\n", 0600);
    ::umask(umaskWas);
    ASSERT_TRUE(written);
    EXPECT_EQ(Contents(target), "new\n");
    EXPECT_EQ(ModeOf(target), 0600u);
    EXPECT_EQ(Contents(elsewhere), "untouched");
    EXPECT_FALSE(fs::exists(fs::symlink_status(root / "server-token.new")));

    // Without a mode the file is made as any other (0644 less the umask).
    ASSERT_TRUE(AtomicFile::WriteText((root / "replay.json").string(), "{}", -1));
    EXPECT_EQ(ModeOf(root / "replay.json") & 0600u, 0600u);
}

// A write that cannot be finished leaves what was there and no temporary, and says why.
TEST_F(AtomicFileTest, AFailedWriteKeepsTheOldFileAndLeavesNoTemporary) {
    const fs::path folder = root / "taken";  // a folder where the file should be
    fs::create_directory(folder);
    std::ofstream(folder / "inside") << "kept";
    errno = 0;
    EXPECT_FALSE(AtomicFile::WriteText(folder.string(), "text", 0600));
    EXPECT_NE(errno, 0);
    EXPECT_EQ(Contents(folder / "inside"), "kept");
    EXPECT_FALSE(fs::exists(root / "taken.new"));

    errno = 0;
    EXPECT_FALSE(AtomicFile::WriteText((root / "missing" / "file").string(), "text", 0600));
    EXPECT_EQ(errno, ENOENT);
}

}  // namespace
