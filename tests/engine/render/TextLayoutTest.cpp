#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/ColorUtility.h"
#include "engine/render/Font.h"
#include "engine/render/TextLayout.h"

using namespace engine;

namespace {

class TextLayoutTest : public ::testing::Test {
  protected:
    void SetUp() override {
        font = Font::Default();
        if (!font) GTEST_SKIP() << "no TrueType font installed";
    }
    TextStyle Style(float size = 10.f) {
        TextStyle s;
        s.size = size;
        return s;
    }
    float Advance(const char* s) {
        // Sum of advances and kerning of an ASCII run, in ems.
        float pen = 0.f;
        int prev = -1;
        for (const char* c = s; *c; ++c) {
            const int g = font->GlyphIndex(static_cast<unsigned char>(*c));
            if (prev >= 0) pen += font->Kerning(prev, g);
            pen += font->Advance(g);
            prev = g;
        }
        return pen;
    }
    Font* font = nullptr;
    TextLayout layout;
};

struct TagCase {
    const char* text;
    const char* plain;
    std::vector<uint32_t> colors;  // per drawn glyph; 0 = untagged
};

uint32_t Rgba(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
    return Color::FromBytes(r, g, b, a).ToRGBA8();
}

TEST_F(TextLayoutTest, ColourTagsBecomeColouredRunsAndVanishFromTheText) {
    const TagCase cases[] = {
        {"ab", "ab", {0, 0}},
        {"<color=#FF0000>a</color>b", "ab", {Rgba(255, 0, 0), 0}},
        {"x<color=yellow>50</color>y", "x50y", {0, Rgba(255, 255, 0), Rgba(255, 255, 0), 0}},
        {"<color=\"red\">a</color>", "a", {Rgba(255, 0, 0)}},
        {"<color=#00FF0080>a", "a", {Rgba(0, 255, 0, 128)}},  // unclosed: to the end
        {"<color=red>a<color=#0000FF>b</color>c</color>d",
         "abcd",
         {Rgba(255, 0, 0), Rgba(0, 0, 255), Rgba(255, 0, 0), 0}},
        {"<b>a</b>", "a", {0}},
        {"<color=nonsense>a", "<color=nonsense>a",
         std::vector<uint32_t>(17, 0)},  // not a tag: drawn as is
        {"a<br>b", "a<br>b", std::vector<uint32_t>(6, 0)},
        {"1 < 2", "1 < 2", {0, 0, 0}},  // spaces are not glyphs
    };
    for (const TagCase& c : cases) {
        layout.Build(font, c.text, Style());
        EXPECT_EQ(layout.plainText(), c.plain) << c.text;
        std::vector<uint32_t> got;
        for (const LaidGlyph& g : layout.glyphs()) got.push_back(g.tagged ? g.color : 0u);
        EXPECT_EQ(got, c.colors) << c.text;
    }
    TextStyle plain = Style();
    plain.richText = false;
    layout.Build(font, "<color=red>a</color>", plain);
    EXPECT_EQ(layout.plainText(), "<color=red>a</color>") << "without rich text, tags are text";
}

TEST_F(TextLayoutTest, HtmlColoursParse) {
    Color c;
    ASSERT_TRUE(ColorUtility::TryParseHtmlString("#F80", c));
    EXPECT_EQ(c.ToRGBA8(), Rgba(255, 136, 0));
    ASSERT_TRUE(ColorUtility::TryParseHtmlString("Orange", c));
    EXPECT_EQ(c.ToRGBA8(), Rgba(255, 165, 0));
    EXPECT_FALSE(ColorUtility::TryParseHtmlString("#12345", c));
    EXPECT_FALSE(ColorUtility::TryParseHtmlString("#GG0000", c));
    EXPECT_FALSE(ColorUtility::TryParseHtmlString("", c));
}

TEST_F(TextLayoutTest, MeasuresWithAdvancesAndKerning) {
    layout.Build(font, "AVA", Style(20.f));
    ASSERT_EQ(layout.lines().size(), 1u);
    EXPECT_NEAR(layout.width(), Advance("AVA") * 20.f, 1e-3f);
    EXPECT_NEAR(layout.height(), (font->ascent() - font->descent()) * 20.f, 1e-3f);
    layout.Build(font, "AVA  ", Style(20.f));
    EXPECT_NEAR(layout.width(), Advance("AVA") * 20.f, 1e-3f)
        << "trailing spaces do not widen a line";
}

TEST_F(TextLayoutTest, BreaksLinesAtNewlinesAndWrapsAtSpaces) {
    layout.Build(font, "one\ntwo\n", Style());
    ASSERT_EQ(layout.lines().size(), 3u);
    EXPECT_NEAR(layout.lines()[1].baseline - layout.lines()[0].baseline, font->lineHeight() * 10.f,
                1e-3f);
    EXPECT_EQ(layout.lines()[2].glyphCount, 0);

    TextStyle wrap = Style();
    wrap.wrap = true;
    wrap.width = Advance("aaa bbb") * 10.f + 0.5f;
    layout.Build(font, "aaa bbb ccc", wrap);
    ASSERT_EQ(layout.lines().size(), 2u);
    EXPECT_EQ(layout.lines()[0].glyphCount, 6);
    EXPECT_EQ(layout.lines()[1].glyphCount, 3);
    EXPECT_FLOAT_EQ(layout.glyphs()[6].x, 0.f) << "a wrapped line starts at the left edge";

    wrap.width = Advance("aa") * 10.f + 0.1f;
    layout.Build(font, "aaaaaa", wrap);
    EXPECT_EQ(layout.lines().size(), 3u) << "a word longer than the box breaks inside";
}

TEST_F(TextLayoutTest, AlignsLinesWithinTheBlock) {
    TextStyle s = Style();
    s.alignment = TextAlignment::Center;
    layout.Build(font, "wide line\nab", s);
    const TextLine& shortLine = layout.lines()[1];
    const float first = layout.glyphs()[static_cast<size_t>(shortLine.firstGlyph)].x;
    EXPECT_NEAR(first, (layout.width() - shortLine.width) * 0.5f, 1e-3f);
    s.alignment = TextAlignment::Right;
    s.width = 500.f;
    layout.Build(font, "ab", s);
    EXPECT_NEAR(layout.glyphs()[0].x, 500.f - layout.lines()[0].width, 1e-3f);
}

TEST_F(TextLayoutTest, LaysOutAgainOnlyWhenSomethingChanged) {
    EXPECT_TRUE(layout.Update(font, "12", Style()));
    EXPECT_FALSE(layout.Update(font, "12", Style()));
    EXPECT_TRUE(layout.Update(font, "13", Style()));
    EXPECT_TRUE(layout.Update(font, "13", Style(11.f)));
}

// Short texts keep their glyphs inline and long ones on the heap; either way a layout moved or
// laid out after another (the decoded characters are shared scratch) gives the fresh result.
TEST_F(TextLayoutTest, ShortAndLongTextsSurviveMovesAndRelayouts) {
    struct Placed {
        int glyph;
        float x, y;
        bool operator==(const Placed&) const = default;
    };
    const auto placed = [](const TextLayout& l) {
        std::vector<Placed> out;
        for (const LaidGlyph& g : l.glyphs()) out.push_back({g.glyph, g.x, g.y});
        return out;
    };
    const char* texts[] = {"7", "1234", "a long line\nthat wraps\nover lines\nand more"};
    TextStyle style = Style();
    style.alignment = TextAlignment::Center;
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        TextLayout fresh;
        fresh.Build(font, text, style);
        ASSERT_FALSE(fresh.glyphs().empty());

        TextLayout other;
        other.Build(font, "a different, longer text in between", style);
        TextLayout relaid;
        relaid.Build(font, texts[2], style);
        relaid.Build(font, text, style);
        EXPECT_EQ(placed(relaid), placed(fresh));
        EXPECT_EQ(relaid.lines().size(), fresh.lines().size());

        TextLayout moved(std::move(relaid));
        EXPECT_EQ(placed(moved), placed(fresh));
        TextLayout assigned;
        assigned.Build(font, "x", style);
        assigned = std::move(moved);
        EXPECT_EQ(placed(assigned), placed(fresh));
        EXPECT_FLOAT_EQ(assigned.width(), fresh.width());
        EXPECT_EQ(assigned.plainText(), fresh.plainText());
    }
}

TEST(Utf8, DecodesMultiByteAndReplacesMalformed) {
    const std::string s = "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\xFF\xE2\x82";
    size_t i = 0;
    EXPECT_EQ(DecodeUtf8(s, i), 0xE9u);
    EXPECT_EQ(DecodeUtf8(s, i), 0x20ACu);
    EXPECT_EQ(DecodeUtf8(s, i), 0x1F600u);
    EXPECT_EQ(DecodeUtf8(s, i), 0xFFFDu);
    EXPECT_EQ(DecodeUtf8(s, i), 0xFFFDu) << "truncated sequence";
    EXPECT_EQ(i, s.size());
}

}  // namespace
