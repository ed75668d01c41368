#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Color.h"
#include "engine/render/TextureAtlas.h"
#include "engine/util/InlineVector.h"

namespace engine {

class Font;

enum class TextAlignment : uint8_t { Left, Center, Right };

// How a text is laid out. Sizes are in layout units (the caller maps them to world units or
// reference pixels).
struct TextStyle {
    float size = 32.f;  // em size
    TextAlignment alignment = TextAlignment::Left;
    float lineSpacing = 1.f;  // multiple of the font's line height
    bool richText = true;     // parse <color=…>…</color>, <b>, <i>, <size=…> tags
    float width = 0.f;        // box the lines align in; 0: the widest line
    bool wrap = false;        // break lines longer than `width` at spaces (or inside a long word)
    bool operator==(const TextStyle&) const = default;
};

// One glyph placed by the layout: pen position on its baseline, in layout units from the
// block's top-left corner, y down.
struct LaidGlyph {
    int glyph;
    float x, y;
    uint32_t color;  // RGBA8 of its <color> tag
    bool tagged;     // false: drawn in the text's own colour
};

struct TextLine {
    int firstGlyph = 0;
    int glyphCount = 0;
    float width = 0.f;     // layout units, trailing spaces excluded
    float baseline = 0.f;  // from the top of the block, y down
};

// Lays a text out with a font: UTF-8 decoding, rich-text colour runs, explicit and wrapped
// line breaks, kerning and alignment. Keeps its input so that callers rebuild only when
// something changed (steady frames neither lay out nor allocate).
//
// A text drawn unchanged at one raster size for kBakeAfterFrames frames is baked: its glyphs
// are composed once into a picture in the shared atlas, drawn as a single quad until the text
// or its size changes. Texts that change often (counters) stay one quad per glyph.
class TextLayout {
  public:
    static constexpr int kBakeAfterFrames = 30;

    // The whole block as one picture: where it is and the box it covers in layout units.
    struct BakedImage {
        AtlasRegion slot;  // as allocated (its class size)
        RectInt used;      // the part the picture covers
        int bucket = 0;
        float x0 = 0.f, y0 = 0.f, x1 = 0.f, y1 = 0.f;
        bool tagged = false;  // holds tag colours: usable only with a white tint
        bool valid = false;
    };

    TextLayout() = default;
    ~TextLayout();
    TextLayout(const TextLayout&) = delete;
    TextLayout& operator=(const TextLayout&) = delete;
    TextLayout(TextLayout&& other) noexcept;
    TextLayout& operator=(TextLayout&& other) noexcept;

    // Lays `text` out, or does nothing when the same font, text and style were laid out last.
    // Returns true when it laid out.
    bool Update(Font* font, std::string_view text, const TextStyle& style);
    void Build(Font* font, std::string_view text, const TextStyle& style);

    Font* font() const { return _font; }
    const std::string& text() const { return _text; }
    const TextStyle& style() const { return _style; }
    // Short texts (counters, a ball's number) hold their glyphs and line inline, so laying out
    // a newly made one allocates nothing.
    static constexpr size_t kInlineGlyphs = 8;
    static constexpr size_t kInlineLines = 2;
    using Glyphs = InlineVector<LaidGlyph, kInlineGlyphs>;
    using Lines = InlineVector<TextLine, kInlineLines>;
    const Glyphs& glyphs() const { return _glyphs; }
    const Lines& lines() const { return _lines; }
    float width() const { return _width; }    // the alignment box (or widest line)
    float height() const { return _height; }  // top of the first line to the bottom of the last
    // Text without its tags, as drawn (for records and tests).
    const std::string& plainText() const { return _plain; }

    // Called once per draw (DrawList::AddText): the baked picture for glyphs rastered at
    // `bucket` pixels, made now if the text has been steady long enough; null to draw glyphs.
    const BakedImage* BakedFor(int bucket, bool tintIsWhite);
    bool baked() const { return _baked.valid; }

  private:
    struct Char {
        uint32_t codepoint;
        uint32_t color;
        bool tagged;
    };
    // The decoded characters of the text being laid out: scratch shared by every layout on a
    // thread, as nothing reads them after Build.
    static std::vector<Char>& ParsedChars();
    void Parse(std::string_view text, bool rich);
    bool Bake(int bucket);
    void ReleaseBake();

    Font* _font = nullptr;
    std::string _text;
    TextStyle _style;
    bool _built = false;
    Glyphs _glyphs;
    Lines _lines;
    std::string _plain;
    float _width = 0.f;
    float _height = 0.f;
    BakedImage _baked;
    int _steadyFrames = 0;
    int _lastBucket = 0;
    bool _bakeFailed = false;  // until the text changes
};

// Decodes one UTF-8 sequence at `i` (advancing it); malformed bytes read as U+FFFD.
uint32_t DecodeUtf8(std::string_view s, size_t& i);

}  // namespace engine
