#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/math/Vec2.h"
#include "engine/render/Texture.h"

namespace engine {

// A glyph rasterised at one pixel size, living in the shared atlas.
struct GlyphImage {
    TextureId texture = kNoTexture;  // kNoTexture: nothing to draw (blank glyph)
    RectInt rect;                    // the coverage on the texture, pixels
    // The bitmap's box in pixels of its raster size, relative to the pen on the baseline (y down).
    float x0 = 0.f, y0 = 0.f, x1 = 0.f, y1 = 0.f;
};

// A TrueType font read with stb_truetype. Metrics are given for a size of one em; glyphs are
// rasterised once per (glyph, pixel size bucket) into the shared atlas and kept.
class Font {
  public:
    // The game's font, loaded on first use from the first of DefaultCandidates that passes
    // the file check. Null (logged) when none can be read.
    static Font* Default();
    // In order: the KESTRONY_FONT environment variable, the path given to SetDefaultPath, the
    // copy shipped with the program (Comfortaa Bold or DejaVu Sans Bold, in fonts/ beside it
    // or in ../share/kestrony/fonts/), then the system's Comfortaa Bold and DejaVu Sans Bold.
    static std::vector<std::string> DefaultCandidates(const std::string& variable,
                                                      const std::string& setting,
                                                      const std::string& programFolder);
    // Used by the next Default() that has not loaded yet (the --font setting).
    static void SetDefaultPath(std::string path);
    // The first of `paths` that loads (empty ones are skipped); null when none does.
    static std::unique_ptr<Font> LoadFirst(const std::vector<std::string>& paths);
    // Null, with one warning naming the reason, unless the file passes FontFileCheck.
    static std::unique_ptr<Font> Load(const std::string& path);
    static std::unique_ptr<Font> FromMemory(std::vector<unsigned char> bytes, std::string name);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    const std::string& name() const { return _name; }
    float ascent() const { return _ascent; }    // above the baseline, positive
    float descent() const { return _descent; }  // below the baseline, negative
    float lineHeight() const { return _ascent - _descent + _lineGap; }

    // 0 (the missing glyph) for a codepoint the font lacks.
    int GlyphIndex(uint32_t codepoint);
    float Advance(int glyph);                  // per em
    float Kerning(int left, int right) const;  // per em
    // The glyph at `pixelSize` (use PixelBucket), rasterised now if it is new.
    const GlyphImage& Glyph(int glyph, int pixelSize);

    // The glyph's coverage at `pixelSize`, one byte a pixel row by row, and its box in pixels
    // relative to the pen (y down), without touching the atlas; false for a blank glyph.
    bool Coverage(int glyph, int pixelSize, std::vector<unsigned char>& pixels, RectInt& box);

    // The raster size used for text that covers `pixels` per em on screen: the next of a
    // fixed set of sizes, so that scaling text reuses a few rasterisations.
    static int PixelBucket(float pixels);
    // Glyph rasterisations made by every font so far (a steady frame adds none).
    static uint64_t RasterizedGlyphCount();

  private:
    struct Impl;
    Font(std::unique_ptr<Impl> impl, std::string name);
    int FindGlyph(uint32_t codepoint) const;
    GlyphImage Rasterize(int glyph, int pixelSize);

    std::unique_ptr<Impl> _impl;
    std::string _name;
    float _ascent = 0.8f, _descent = -0.2f, _lineGap = 0.f;
    int _latin1[256];
    std::unordered_map<uint32_t, int> _otherGlyphs;
    std::vector<float> _advances;  // one per glyph: GlyphIndex stays below its size
    std::unordered_map<uint64_t, GlyphImage> _glyphs;
    std::vector<unsigned char> _scratch;
};

}  // namespace engine
