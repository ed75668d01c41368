/*
 * Checks opening, writing and reading of files against a fresh temporary folder made for each
 * test. Descriptors from the open calls are passed on to the write and close calls, and refusals
 * are judged by a returned -1 or status together with the reason text. Cases needing pipes, links
 * or a file size limit are left out under Emscripten.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/util/RegularFile.h"
#include "engine/util/SafeFile.h"
#include "support/FileSizeLimit.h"

namespace fs = std::filesystem;
using engine::RegularFile;
using engine::SafeFile;

namespace {

class SafeFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp overwrites the six X characters in place, so the string must be writable and
        // becomes the folder's real name; root is set only once that has worked.
        std::string pattern = (fs::temp_directory_path() / "kestrony-safefile-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root = pattern;
    }
    void TearDown() override {
        // The error_code overload keeps a failed removal from throwing out of the teardown.
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }
    fs::path root;
};

// A pipe put where a file is expected is refused at once, with no reader or writer on the
// other end to wait for; so are folders and devices, which are left as they are.
TEST_F(SafeFileTest, OnlyRegularFilesAreOpenedAndNothingElseIsWaitedOn) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "no pipes or devices under node";
#endif
    const std::string fifo = (root / "fifo").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // `because` is a fragment looked for in the reason text, so the full wording may differ around
    // it.
    struct Case {
        std::string path;
        std::string because;
    };
    const Case cases[] = {
        {fifo, "not a regular file"},
        {"/dev/null", "not a regular file"},
        {root.string(), "folder"},
        {(root / "missing").string(), "No such file"},
    };
    for (const Case& c : cases) {
        std::string why;
        EXPECT_EQ(SafeFile::OpenForReading(c.path, why), -1) << c.path;
        EXPECT_NE(why.find(c.because), std::string::npos) << c.path << ": " << why;
        if (c.because == "No such file") continue;  // writing makes it
        why.clear();
        EXPECT_EQ(SafeFile::OpenForWriting(c.path, why), -1) << c.path;
        EXPECT_NE(why.find(c.because), std::string::npos) << c.path << ": " << why;
    }
    // The refused open for writing must not have replaced the pipe with an ordinary file.
    EXPECT_TRUE(fs::is_fifo(fifo));
}

TEST_F(SafeFileTest, WritingMakesOrEmptiesARegularFileAndReportsAFullDisk) {
    const std::string path = (root / "out.txt").string();
    // Longer than "new", so any of the old text left behind would show in the comparison below.
    std::ofstream(path) << "an older and longer text";
    std::string why;
    int fd = SafeFile::OpenForWriting(path, why);
    ASSERT_GE(fd, 0) << why;
    EXPECT_TRUE(SafeFile::WriteAll(fd, "new"));
    // Closed before the file is read back, and the result is checked since closing can report a
    // failure too.
    EXPECT_TRUE(SafeFile::Close(fd, why)) << why;
    std::ifstream in(path);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "new");

#ifndef __EMSCRIPTEN__
    FileSizeLimit full(8);
    fd = SafeFile::OpenForWriting((root / "made.txt").string(), why);
    ASSERT_GE(fd, 0) << why;
    EXPECT_FALSE(SafeFile::WriteAll(fd, "more than eight bytes"));
    // errno belongs to the failed write, so no other call that may change it should come between
    // the two checks. The 21-byte text cannot fit in the limit of 8.
    EXPECT_EQ(errno, EFBIG);
    SafeFile::Close(fd, why);
#endif
}

// A file the program keeps for itself is never read through a link planted in its place.
TEST_F(SafeFileTest, AReadThatRefusesLinksReadsOnlyTheFileItself) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "no links under node";
#endif
    const fs::path file = root / "file", link = root / "link";
    std::ofstream(file) << "kept";
    fs::create_symlink(file, link);
    std::string text;
    EXPECT_EQ(RegularFile::Read(link.string(), text, 100).status, RegularFile::Status::Read);
    EXPECT_EQ(text, "kept");
    EXPECT_EQ(RegularFile::Read(link.string(), text, 100, RegularFile::Links::Refuse).status,
              RegularFile::Status::Failed);
    // The earlier read left "kept" in the string, so an empty one shows that a refused read clears
    // the caller's text.
    EXPECT_EQ(text, "");
    EXPECT_EQ(RegularFile::Read(file.string(), text, 100, RegularFile::Links::Refuse).status,
              RegularFile::Status::Read);
}

}  // namespace
