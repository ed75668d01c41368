#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/math/Color.h"
#include "engine/render/PngWriter.h"
#include "support/FileSizeLimit.h"

namespace fs = std::filesystem;
using engine::Color;
using engine::Image;
using engine::WritePng;

namespace {

// A screenshot that does not fit on the disk is a failure with its reason, and no cut-short
// PNG is left in its place; a pipe or a device is refused before anything is written.
TEST(PngWriter, AFullDiskOrASpecialFileFailsAndLeavesNoPartialFile) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "no file size limits, pipes or devices under node";
#endif
    std::string pattern = (fs::temp_directory_path() / "kestrony-png-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const fs::path root = pattern;
    Image img(64, 64, Color(1, 0, 0, 1).ToRGBA8());
    for (std::size_t i = 0; i < img.pixels.size(); ++i)
        img.pixels[i] = static_cast<uint32_t>(i * 2654435761u) | 0xFF000000u;  // no compression

    const std::string shot = (root / "shot.png").string();
    std::string why;
    {
        FileSizeLimit full(1024);
        EXPECT_FALSE(WritePng(shot.c_str(), img, why));
    }
    EXPECT_NE(why.find("File too large"), std::string::npos) << why;
    EXPECT_FALSE(fs::exists(shot));
    EXPECT_TRUE(WritePng(shot.c_str(), img, why)) << why;
    EXPECT_GT(fs::file_size(shot), 1024u);

    const std::string fifo = (root / "fifo").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string& special : {fifo, std::string("/dev/full")}) {
        why.clear();
        EXPECT_FALSE(WritePng(special.c_str(), img, why)) << special;
        EXPECT_NE(why.find("not a regular file"), std::string::npos) << why;
    }
    EXPECT_TRUE(fs::is_fifo(fifo));
    fs::remove_all(root);
}

}  // namespace
