// libFuzzer target for the font loader: any bytes must be refused or load into a font whose
// metrics, character map, kerning and every glyph outline can be read without a fault.
// Seeds: fuzz/corpus/font (small synthetic fonts); system fonts may be added to a working
// copy of it, e.g. cp /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf corpus/.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "engine/render/Font.h"
#include "engine/util/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (engine::Log::SetLevel(engine::LogLevel::None), true);
    (void)quiet;
    std::vector<unsigned char> bytes(data, data + size);
    auto font = engine::Font::FromMemory(std::move(bytes), "fuzz");
    if (!font) return 0;
    if (!(font->lineHeight() == font->lineHeight())) std::abort();  // NaN metrics

    // The character map for ASCII, a few wider codepoints and some out of range.
    static const uint32_t kOthers[] = {0xE9,    0x20AC,   0xFFFD,   0xFFFF,
                                       0x1F600, 0x10FFFF, 0x110000, 0xFFFFFFFFu};
    int glyphs[96 + sizeof(kOthers) / sizeof(kOthers[0])];
    int n = 0;
    for (uint32_t c = 32; c < 128; ++c) glyphs[n++] = font->GlyphIndex(c);
    for (uint32_t c : kOthers) glyphs[n++] = font->GlyphIndex(c);
    for (int i = 0; i < n; ++i) {
        if (glyphs[i] < 0) std::abort();
        font->Advance(glyphs[i]);
        font->Kerning(glyphs[i], glyphs[(i * 7 + 3) % n]);
    }

    // Outlines straight from glyph ids as well: the map may not reach every glyph.
    std::vector<unsigned char> pixels;
    engine::RectInt box;
    for (int g = 0; g < 64; ++g) {
        font->Coverage(g, 16, pixels, box);
        font->Kerning(g, g + 1);
    }
    for (int i = 0; i < n; i += 5) font->Coverage(glyphs[i], 48, pixels, box);
    return 0;
}
