/*
 * Loads TrueType fonts through stb_truetype and turns their glyphs into white images in the shared
 * atlas. Load reads a file and FromMemory checks its bytes before the parser sees them; LoadFirst
 * and Default walk a list of paths until one works. After that, lookups fill caches on demand:
 * codepoint to glyph, glyph to advance, and glyph plus pixel size to atlas image. Text code is
 * expected to go from GlyphIndex to Advance and Kerning, then through PixelBucket to Glyph. The
 * caches have no locking.
 */
#include "engine/render/Font.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/render/FontFileCheck.h"
#include "engine/render/TextureAtlas.h"
#include "engine/util/ExecutablePath.h"
#include "engine/util/Log.h"
#include "engine/util/ProductName.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#if defined(__clang__)
#pragma GCC diagnostic ignored "-Wunknown-warning-option"
#endif
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>
#pragma GCC diagnostic pop

namespace engine {
namespace {

// Counts Rasterize calls over all fonts, including those that end in a blank image.
uint64_t g_rasterized = 0;

// A function-local static is built on first use, so SetDefaultPath works even during static
// initialisation.
std::string& DefaultPathSetting() {
    static std::string path;
    return path;
}

// Must stay ascending, since PixelBucket takes the first size that is large enough. The last entry
// is also the largest size Coverage accepts.
constexpr int kBuckets[] = {8,  10, 12, 14, 16, 18,  20,  24,  28,  32,  36,  40, 48,
                            56, 64, 72, 80, 96, 112, 128, 144, 160, 192, 224, 256};

}  // namespace

// The parser's info points into data, so both live together and data must not be resized or freed
// while the font is in use.
struct Font::Impl {
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
    float emScale = 1.f;  // font units to ems
};

// Vertical metrics are scaled to ems: with 1000 units per em, an ascent of 800 becomes 0.8.
Font::Font(std::unique_ptr<Impl> impl, std::string name)
    : _impl(std::move(impl)), _name(std::move(name)) {
    int asc = 0, desc = 0, gap = 0;
    stbtt_GetFontVMetrics(&_impl->info, &asc, &desc, &gap);
    _impl->emScale = stbtt_ScaleForMappingEmToPixels(&_impl->info, 1.f);
    _ascent = static_cast<float>(asc) * _impl->emScale;
    _descent = static_cast<float>(desc) * _impl->emScale;
    _lineGap = static_cast<float>(gap) * _impl->emScale;
    // -1 means not looked up yet; 0 cannot serve, being the answer for a missing glyph.
    for (int& g : _latin1) g = -1;
    // NAN marks an advance not read yet. The vector's size doubles as the glyph count in later
    // range checks.
    _advances.assign(static_cast<size_t>(_impl->info.numGlyphs > 0 ? _impl->info.numGlyphs : 1),
                     NAN);
}

// Defined here because destroying the unique_ptr needs the complete Impl, which the header only
// declares.
Font::~Font() = default;

std::unique_ptr<Font> Font::FromMemory(std::vector<unsigned char> bytes, std::string name) {
    // stb_truetype trusts the file; only a font that passed the check reaches it.
    const std::string problem = FontFileCheck::Check(bytes.data(), bytes.size());
    if (!problem.empty()) {
        Log::Warning("font '%s' not used: %s", name.c_str(), problem.c_str());
        return nullptr;
    }
    auto impl = std::make_unique<Impl>();
    // Moved to its final place before stbtt_InitFont, which stores a pointer to these bytes.
    impl->data = std::move(bytes);
    const int offset = stbtt_GetFontOffsetForIndex(impl->data.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&impl->info, impl->data.data(), offset) ||
        impl->info.numGlyphs <= 0) {
        Log::Warning("font '%s' not used: not a TrueType font", name.c_str());
        return nullptr;
    }
    // The constructor is private, so make_unique cannot call it.
    return std::unique_ptr<Font>(new Font(std::move(impl), std::move(name)));
}

std::unique_ptr<Font> Font::Load(const std::string& path) {
    std::vector<unsigned char> bytes;
    std::string problem;
    if (!FontFileCheck::ReadFile(path, bytes, problem)) {
        Log::Warning("font '%s' not used: %s", path.c_str(), problem.c_str());
        return nullptr;
    }
    return FromMemory(std::move(bytes), path);
}

std::unique_ptr<Font> Font::LoadFirst(const std::vector<std::string>& paths) {
    for (const std::string& path : paths) {
        if (path.empty()) continue;
        // Load logs its own warning for each failed path before the next is tried.
        if (auto font = Load(path)) return font;
    }
    return nullptr;
}

void Font::SetDefaultPath(std::string path) { DefaultPathSetting() = std::move(path); }

std::vector<std::string> Font::DefaultCandidates(const std::string& variable,
                                                 const std::string& setting,
                                                 const std::string& programFolder) {
    // Each name is tried in both folders before the next name, so Comfortaa in share/ still comes
    // ahead of DejaVu beside the program.
    static const char* const kNames[] = {"Comfortaa-Bold.ttf", "DejaVuSans-Bold.ttf"};
    std::vector<std::string> paths{variable, setting};
    if (!programFolder.empty()) {
        // The copy shipped with the game: beside the program in a build tree, under
        // share/<name>/fonts once installed (bin/ and share/ are siblings).
        const std::string installed =
            programFolder + "/../share/" + ProductName::Lower() + "/fonts/";
        // Only those present: an installed game has no fonts/ beside it, which is no warning.
        for (const char* name : kNames)
            for (const std::string& path : {programFolder + "/fonts/" + name, installed + name})
                if (access(path.c_str(), F_OK) == 0) paths.push_back(path);
    }
    // Added without a presence test, so if the search gets this far, a missing file is logged by
    // Load.
    paths.push_back("/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf");
    paths.push_back("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf");
    return paths;
}

Font* Font::Default() {
    static std::unique_ptr<Font> font;
    static bool tried = false;
    if (tried) return font.get();
    // Set before loading, so a failed search is not repeated and later SetDefaultPath calls change
    // nothing.
    tried = true;
    const char* env = std::getenv(ProductName::Variable("FONT").c_str());
    font = LoadFirst(
        DefaultCandidates(env ? env : "", DefaultPathSetting(), ExecutablePath::Folder()));
    if (font)
        Log::Info("font: %s", font->name().c_str());
    else
        Log::Error("no font found: texts are not drawn (set %s)",
                   ProductName::Variable("FONT").c_str());
    return font.get();
}

int Font::FindGlyph(uint32_t codepoint) const {
    if (codepoint > 0x10FFFF) return 0;  // stb_truetype takes an int
    const int g = stbtt_FindGlyphIndex(&_impl->info, static_cast<int>(codepoint));
    // A character map may name glyphs the font does not have.
    return g > 0 && static_cast<size_t>(g) < _advances.size() ? g : 0;
}

int Font::GlyphIndex(uint32_t codepoint) {
    if (codepoint < 256) {
        int& g = _latin1[codepoint];
        if (g < 0) g = FindGlyph(codepoint);
        return g;
    }
    // Misses are stored too, as 0, so an unsupported codepoint searches the character map once.
    auto it = _otherGlyphs.find(codepoint);
    if (it != _otherGlyphs.end()) return it->second;
    const int g = FindGlyph(codepoint);
    _otherGlyphs.emplace(codepoint, g);
    return g;
}

float Font::Advance(int glyph) {
    if (glyph < 0 || static_cast<size_t>(glyph) >= _advances.size()) return 0.f;
    float& a = _advances[static_cast<size_t>(glyph)];
    if (std::isnan(a)) {
        int adv = 0, lsb = 0;
        stbtt_GetGlyphHMetrics(&_impl->info, glyph, &adv, &lsb);
        a = static_cast<float>(adv) * _impl->emScale;
    }
    return a;
}

float Font::Kerning(int left, int right) const {
    const int glyphs = static_cast<int>(_advances.size());
    // Glyph 0 stands for a missing character and gets no kerning.
    if (left <= 0 || right <= 0 || left >= glyphs || right >= glyphs) return 0.f;
    return static_cast<float>(stbtt_GetGlyphKernAdvance(&_impl->info, left, right)) *
           _impl->emScale;
}

// 13.2 gives 14, and 300 gives 256, the largest raster, which the caller then has to stretch.
int Font::PixelBucket(float pixels) {
    for (int b : kBuckets)
        if (pixels <= static_cast<float>(b)) return b;
    return kBuckets[sizeof(kBuckets) / sizeof(kBuckets[0]) - 1];
}

uint64_t Font::RasterizedGlyphCount() { return g_rasterized; }

const GlyphImage& Font::Glyph(int glyph, int pixelSize) {
    // The size fills the low 16 bits and the glyph those above: glyph 5 at 32 px is 5 * 65536 + 32
    // = 327712.
    const uint64_t key = (static_cast<uint64_t>(static_cast<uint32_t>(glyph)) << 16) |
                         static_cast<uint16_t>(pixelSize);
    auto it = _glyphs.find(key);
    if (it != _glyphs.end()) return it->second;
    // Blank results are cached as well. The returned reference survives later insertions, because
    // unordered_map does not move its elements.
    return _glyphs.emplace(key, Rasterize(glyph, pixelSize)).first->second;
}

// On false the box is empty and pixels keeps its old content, so callers must test the result.
bool Font::Coverage(int glyph, int pixelSize, std::vector<unsigned char>& pixels, RectInt& box) {
    box = {};
    if (glyph < 0 || static_cast<size_t>(glyph) >= _advances.size()) return false;
    if (pixelSize <= 0 || pixelSize > kBuckets[sizeof(kBuckets) / sizeof(kBuckets[0]) - 1])
        return false;
    stbtt_vertex* vertices = nullptr;
    const int count = stbtt_GetGlyphShape(&_impl->info, glyph, &vertices);
    if (count <= 0 || !vertices) {
        stbtt_FreeShape(&_impl->info, vertices);
        return false;
    }
    // The bitmap covers the header's box and every point of the outline: the rasteriser
    // writes out of bounds for edges outside it, and a damaged header box may not hold them.
    int bx0 = 0, by0 = 0, bx1 = 0, by1 = 0;
    stbtt_GetGlyphBox(&_impl->info, glyph, &bx0, &by0, &bx1, &by1);
    for (int i = 0; i < count; ++i) {
        const stbtt_vertex& v = vertices[i];
        bx0 = std::min(bx0, int{v.x}), bx1 = std::max(bx1, int{v.x});
        by0 = std::min(by0, int{v.y}), by1 = std::max(by1, int{v.y});
        if (v.type == STBTT_vcurve || v.type == STBTT_vcubic) {
            bx0 = std::min(bx0, int{v.cx}), bx1 = std::max(bx1, int{v.cx});
            by0 = std::min(by0, int{v.cy}), by1 = std::max(by1, int{v.cy});
        }
    }
    const float scale = _impl->emScale * static_cast<float>(pixelSize);
    // Rounded outwards to whole pixels. Font y points up and bitmap y down, so the top comes from
    // -by1: at scale 0.032, by1 = 700 gives -22.4 and then -23.
    const int ix0 = static_cast<int>(std::floor(static_cast<float>(bx0) * scale));
    const int iy0 = static_cast<int>(std::floor(static_cast<float>(-by1) * scale));
    const int ix1 = static_cast<int>(std::ceil(static_cast<float>(bx1) * scale));
    const int iy1 = static_cast<int>(std::ceil(static_cast<float>(-by0) * scale));
    const int w = ix1 - ix0, h = iy1 - iy0;
    const int limit = 4 * pixelSize + 64;  // far beyond any real glyph
    if (w <= 0 || h <= 0 || w > limit || h > limit) {
        stbtt_FreeShape(&_impl->info, vertices);
        return false;
    }
    pixels.assign(static_cast<size_t>(w) * h, 0);
    stbtt__bitmap bitmap{w, h, w, pixels.data()};
    // Curves are flattened to within 0.35 pixel. Passing ix0 and iy0 puts the box's corner on the
    // bitmap's first pixel, and the 1 flips y.
    stbtt_Rasterize(&bitmap, 0.35f, vertices, count, scale, scale, 0.f, 0.f, ix0, iy0, 1,
                    _impl->info.userdata);
    stbtt_FreeShape(&_impl->info, vertices);
    box = {ix0, iy0, w, h};
    return true;
}

GlyphImage Font::Rasterize(int glyph, int pixelSize) {
    ++g_rasterized;
    GlyphImage out;
    RectInt box;
    // Blank glyphs return with kNoTexture and take no atlas space.
    if (!Coverage(glyph, pixelSize, _scratch, box)) return out;
    const int w = box.width, h = box.height;
    // A ring of transparent white around the coverage keeps filtered edges from darkening.
    AtlasRegion region;
    // A glyph that finds no room is returned, and cached, as blank, so the warning comes once per
    // glyph and size.
    if (!TextureAtlas::Shared().Allocate(w + 2, h + 2, region)) {
        Log::Warning("glyph %d at %d px does not fit the atlas", glyph, pixelSize);
        return out;
    }
    Image& page = Textures::MutablePixels(region.texture);
    const RectInt r = region.rect;
    for (int y = 0; y < r.height; ++y)
        for (int x = 0; x < r.width; ++x) {
            // With w = 10 the region is 12 wide: coverage sits at x 1 to 10, and x 0 and 11 belong
            // to the ring.
            const bool inside = x > 0 && y > 0 && x <= w && y <= h;
            const uint32_t coverage =
                inside ? _scratch[static_cast<size_t>(y - 1) * w + (x - 1)] : 0u;
            // Coverage goes into alpha over constant white, so 0x80 becomes 0x80FFFFFF and tinting
            // sets the colour.
            page.At(r.x + x, r.y + y) = 0x00FFFFFFu | (coverage << 24);
        }
    Textures::MarkChanged(region.texture, r);
    out.texture = region.texture;
    // The ring is left out, so this rect has the same size as the box below.
    out.rect = {r.x + 1, r.y + 1, w, h};
    out.x0 = static_cast<float>(box.x);
    out.y0 = static_cast<float>(box.y);
    out.x1 = static_cast<float>(box.xMax());
    out.y1 = static_cast<float>(box.yMax());
    return out;
}

}  // namespace engine
