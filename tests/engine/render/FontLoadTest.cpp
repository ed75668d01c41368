#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/render/Font.h"
#include "engine/render/FontFileCheck.h"
#include "engine/util/Log.h"
#include "engine/util/ProductName.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<unsigned char>;

const char* const kInstalled[] = {
    "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
};

uint32_t Get16(const Bytes& b, size_t at) { return uint32_t(b[at]) << 8 | b[at + 1]; }
uint32_t Get32(const Bytes& b, size_t at) { return Get16(b, at) << 16 | Get16(b, at + 2); }
void Put16(Bytes& b, size_t at, uint32_t v) {
    b[at] = uint8_t(v >> 8);
    b[at + 1] = uint8_t(v);
}
void Put32(Bytes& b, size_t at, uint32_t v) {
    Put16(b, at, v >> 16);
    Put16(b, at + 2, v & 0xFFFF);
}
// The directory entry of a table: tag, checksum, offset (+8), length (+12).
size_t Entry(const Bytes& b, const char* tag) {
    for (uint32_t i = 0; i < Get16(b, 4); ++i)
        if (std::memcmp(&b[12 + 16 * i], tag, 4) == 0) return 12 + 16 * i;
    ADD_FAILURE() << "no table " << tag;
    return 0;
}
size_t TableAt(const Bytes& b, const char* tag) { return Get32(b, Entry(b, tag) + 8); }
// The glyf offset of glyph `g` (loca format from head).
size_t GlyphAt(const Bytes& b, uint32_t g, uint32_t* length = nullptr) {
    const size_t loca = TableAt(b, "loca");
    const bool longLoca = Get16(b, TableAt(b, "head") + 50) == 1;
    const uint32_t from = longLoca ? Get32(b, loca + 4 * g) : 2 * Get16(b, loca + 2 * g);
    const uint32_t to = longLoca ? Get32(b, loca + 4 * g + 4) : 2 * Get16(b, loca + 2 * g + 2);
    if (length) *length = to - from;
    return TableAt(b, "glyf") + from;
}
// The first glyph with an outline of at least `bytes` bytes.
uint32_t GlyphWithData(const Bytes& b, uint32_t bytes) {
    for (uint32_t g = 1;; ++g) {
        uint32_t length = 0;
        GlyphAt(b, g, &length);
        if (length >= bytes) return g;
    }
}
Bytes Garbage(size_t n, uint32_t seed) {
    Bytes b(n);
    for (auto& c : b) {
        seed = seed * 1664525u + 1013904223u;
        c = uint8_t(seed >> 24);
    }
    return b;
}

class FontLoadTest : public ::testing::Test {
  protected:
    void SetUp() override {
        for (const char* path : kInstalled)
            if (fs::exists(path)) installed.push_back(path);
        if (installed.empty()) GTEST_SKIP() << "no TrueType font installed";
        std::string problem;
        ASSERT_TRUE(FontFileCheck::ReadFile(installed.front(), good, problem)) << problem;
        fallback = installed.back();
        // The test's name too: under node every process has the same pid.
        dir = fs::temp_directory_path() /
              ("kestrony-font-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir);
    }
    void TearDown() override {
        std::error_code ec;
        if (!dir.empty()) fs::remove_all(dir, ec);
    }
    std::string Write(const std::string& name, const Bytes& bytes) {
        const fs::path path = dir / name;
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        return path.string();
    }
    // The bad file is passed over with one warning and the fallback is used.
    void ExpectFallback(const std::string& path, const std::string& what) {
        const int warnings = Log::WarningCount();
        std::unique_ptr<Font> font = Font::LoadFirst({path, fallback});
        ASSERT_TRUE(font) << what;
        EXPECT_EQ(font->name(), fallback) << what;
        EXPECT_EQ(Log::WarningCount() - warnings, 1) << what;
    }

    std::vector<std::string> installed;
    std::string fallback;
    Bytes good;
    fs::path dir;
};

TEST_F(FontLoadTest, InstalledFontsPassTheCheck) {
    for (const std::string& path : installed) {
        Bytes bytes;
        std::string problem;
        ASSERT_TRUE(FontFileCheck::ReadFile(path, bytes, problem)) << path << ": " << problem;
        EXPECT_EQ(FontFileCheck::Check(bytes.data(), bytes.size()), "") << path;
    }
}

TEST_F(FontLoadTest, PathsThatAreNoFontFileFallBack) {
    fs::create_directories(dir / "folder.ttf");
    ExpectFallback((dir / "folder.ttf").string(), "a directory");
    ExpectFallback((dir / "missing.ttf").string(), "a missing file");
    ExpectFallback(Write("empty.ttf", {}), "an empty file");
    const std::string huge = Write("huge.ttf", {});
    fs::resize_file(huge, FontFileCheck::kMaxBytes + 1);  // sparse
    ExpectFallback(huge, "a file over the size limit");
#ifndef __EMSCRIPTEN__
    const std::string pipe = (dir / "pipe.ttf").string();
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    ExpectFallback(pipe, "a pipe, which is not waited on");
#endif
}

// The copy shipped beside the program (build tree) or under share/ (installed) comes before the
// system's fonts; a damaged shipped copy is checked and passed over like any other candidate.
TEST_F(FontLoadTest, TheShippedCopyComesFirstAndIsCheckedLikeTheRest) {
    const fs::path bin = dir / "prefix" / "bin";
    fs::create_directories(bin);
    const fs::path fonts = bin / ".." / "share" / ProductName::Lower() / "fonts";
    fs::create_directories(fonts);
    const std::string shipped = (fonts / "Comfortaa-Bold.ttf").string();
    std::ofstream(shipped, std::ios::binary)
        .write(reinterpret_cast<const char*>(good.data()), std::streamsize(good.size()));

    const std::vector<std::string> paths = Font::DefaultCandidates("", "", bin.string());
    std::unique_ptr<Font> font = Font::LoadFirst(paths);
    ASSERT_TRUE(font);
    EXPECT_EQ(font->name(), shipped);

    fs::resize_file(shipped, 100);  // a cut copy: the system's font is used instead
    const int warnings = Log::WarningCount();
    font = Font::LoadFirst(paths);
    ASSERT_TRUE(font);
    EXPECT_EQ(font->name().rfind("/usr/share/fonts/", 0), 0u) << font->name();
    EXPECT_EQ(Log::WarningCount() - warnings, 1);
}

TEST_F(FontLoadTest, DamagedFontsFallBackWithoutCrashing) {
    const uint32_t tables = Get16(good, 4);
    const uint32_t composite = GlyphWithData(good, 16);
    struct Case {
        const char* what;
        std::function<Bytes(Bytes)> damage;
    };
    const Case cases[] = {
        {"garbage", [](Bytes) { return Garbage(4096, 1); }},
        {"garbage behind a TrueType tag",
         [](Bytes) {
             Bytes b = Garbage(4096, 2);
             Put32(b, 0, 0x00010000u);
             return b;
         }},
        {"cut after the header", [](Bytes b) { return Bytes(b.begin(), b.begin() + 12); }},
        {"cut at 100 bytes", [](Bytes b) { return Bytes(b.begin(), b.begin() + 100); }},
        {"cut inside the table directory",
         [&](Bytes b) { return Bytes(b.begin(), b.begin() + 12 + 16 * tables - 1); }},
        {"cut in half", [](Bytes b) { return Bytes(b.begin(), b.begin() + b.size() / 2); }},
        {"cut inside the glyphs",
         [](Bytes b) {
             const size_t glyf = TableAt(b, "glyf");
             b.resize(glyf + (Get32(b, Entry(b, "glyf") + 12) / 3));
             return b;
         }},
        {"table count far past the directory",
         [](Bytes b) {
             Put16(b, 4, 0xFFFF);
             return b;
         }},
        {"glyf table past the end",
         [](Bytes b) {
             Put32(b, Entry(b, "glyf") + 8, uint32_t(b.size() - 4));
             return b;
         }},
        {"glyf length past the end",
         [](Bytes b) {
             Put32(b, Entry(b, "glyf") + 12, 0x7FFFFFFFu);
             return b;
         }},
        {"cmap table at an absurd offset",
         [](Bytes b) {
             Put32(b, Entry(b, "cmap") + 8, 0xFFFFFF00u);
             return b;
         }},
        {"character maps outside the file",
         [](Bytes b) {
             const size_t cmap = TableAt(b, "cmap");
             for (uint32_t i = 0; i < Get16(b, cmap + 2); ++i)
                 Put32(b, cmap + 4 + 8 * i + 4, 0x7FFFFFF0u);
             return b;
         }},
        {"no maxp table",
         [](Bytes b) {
             std::memcpy(&b[Entry(b, "maxp")], "xxxx", 4);
             return b;
         }},
        {"more glyphs than loca entries",
         [](Bytes b) {
             Put16(b, TableAt(b, "maxp") + 4, 0xFFFF);
             return b;
         }},
        {"unknown loca format",
         [](Bytes b) {
             Put16(b, TableAt(b, "head") + 50, 2);
             return b;
         }},
        {"zero units per em",
         [](Bytes b) {
             Put16(b, TableAt(b, "head") + 18, 0);
             return b;
         }},
        {"no long horizontal metrics",
         [](Bytes b) {
             Put16(b, TableAt(b, "hhea") + 34, 0);
             return b;
         }},
        {"glyph location past the glyf table",
         [](Bytes b) {
             const size_t loca = TableAt(b, "loca");
             if (Get16(b, TableAt(b, "head") + 50) == 1)
                 Put32(b, loca + 4, 0x00FFFFFFu);
             else
                 Put16(b, loca + 2, 0xFFFF);
             return b;
         }},
        {"glyph with more contours than bytes",
         [](Bytes b) {
             Put16(b, GlyphAt(b, GlyphWithData(b, 12)), 0x7FFF);
             return b;
         }},
        {"composite glyph made of itself",
         [&](Bytes b) {
             const size_t at = GlyphAt(b, composite);
             Put16(b, at, 0xFFFF);          // -1 contours: composite
             Put16(b, at + 10, 0x0002);     // offsets in bytes, no more parts
             Put16(b, at + 12, composite);  // the part is the glyph itself
             return b;
         }},
        {"collection whose font lies outside",
         [](Bytes b) {
             Bytes c(b.begin(), b.begin() + 200);
             std::memcpy(c.data(), "ttcf", 4);
             Put32(c, 4, 0x00010000u);
             Put32(c, 8, 1);
             Put32(c, 12, 0xFFFFFF00u);
             return c;
         }},
    };
    for (const Case& c : cases) {
        const Bytes bad = c.damage(good);
        EXPECT_NE(FontFileCheck::Check(bad.data(), bad.size()), "") << c.what;
        ExpectFallback(Write("bad.ttf", bad), c.what);
    }
}

// A glyph whose header box is smaller than its outline still rasterises inside its bitmap.
TEST_F(FontLoadTest, GlyphBoxComesFromTheOutline) {
    std::unique_ptr<Font> reference = Font::FromMemory(good, "reference");
    ASSERT_TRUE(reference);
    const int o = reference->GlyphIndex('O');
    ASSERT_GT(o, 0);
    Bytes shrunk = good;
    const size_t at = GlyphAt(shrunk, uint32_t(o));
    for (int k = 0; k < 4; ++k) Put16(shrunk, at + 2 + 2 * k, 0);  // xMin yMin xMax yMax
    std::unique_ptr<Font> font = Font::FromMemory(shrunk, "shrunk box");
    ASSERT_TRUE(font);
    const GlyphImage& expected = reference->Glyph(o, 64);
    const GlyphImage& got = font->Glyph(o, 64);
    EXPECT_NE(got.texture, kNoTexture);
    EXPECT_LE(got.x0, expected.x0);
    EXPECT_LE(got.y0, expected.y0);
    EXPECT_GE(got.x1, expected.x1);
    EXPECT_GE(got.y1, expected.y1);
    // Codepoints outside Unicode and glyphs outside the font are the missing glyph.
    EXPECT_EQ(font->GlyphIndex(0xFFFFFFFFu), 0);
    EXPECT_EQ(font->Advance(1 << 20), 0.f);
    EXPECT_EQ(font->Kerning(o, 1 << 20), 0.f);
}

}  // namespace
