/*
 * Lays text out one byte at a time and paints each glyph onto the canvas as a small image. Width
 * adds up the same kerning and advances that Draw steps its pen by, so centred and right-aligned
 * text lands where it was measured.
 */
#include "report/CanvasText.h"

#include <cmath>

using engine::Color;

float CanvasText::Width(const std::string& text, int pixels) {
    if (!_font) return 0.55f * pixels * static_cast<float>(text.size());
    // Kerning and advance are fractions of this bucket size, not of `pixels`; Draw must use the
    // same one or its alignment drifts.
    const int size = engine::Font::PixelBucket(static_cast<float>(pixels));
    float width = 0.f;
    int previous = -1;
    for (unsigned char c : text) {
        const int glyph = _font->GlyphIndex(c);
        if (previous >= 0) width += _font->Kerning(previous, glyph) * size;
        width += _font->Advance(glyph) * size;
        previous = glyph;
    }
    return width;
}

void CanvasText::Draw(const std::string& text, float x, float y, int pixels, Color color,
                      Align align) {
    if (!_font) return;
    if (align != Align::Left) {
        const float w = Width(text, pixels);
        x -= align == Align::Centre ? w * 0.5f : w;
    }
    const int size = engine::Font::PixelBucket(static_cast<float>(pixels));
    float pen = x;
    int previous = -1;
    // Zero alpha leaves the top byte free for the OR below.
    const uint32_t rgb = Color(color.r, color.g, color.b, 0.f).ToRGBA8();
    for (unsigned char c : text) {
        const int glyph = _font->GlyphIndex(c);
        if (previous >= 0) pen += _font->Kerning(previous, glyph) * size;
        previous = glyph;
        engine::RectInt box;
        if (_font->Coverage(glyph, size, _coverage, box) && !box.empty()) {
            // The coverage becomes the alpha of a glyph picture in the text's colour.
            _glyph.width = box.width;
            _glyph.height = box.height;
            _glyph.pixels.resize(static_cast<size_t>(box.width) * box.height);
            for (size_t i = 0; i < _glyph.pixels.size(); ++i) {
                // Colour alpha 0.5 with coverage 255 gives 127.5, stored as 128.
                const float a = color.a * _coverage[i];
                _glyph.pixels[i] = rgb | (static_cast<uint32_t>(a + 0.5f) << 24);
            }
            _canvas.DrawImage(_glyph, static_cast<int>(std::lround(pen)) + box.x,
                              static_cast<int>(std::lround(y)) + box.y);
        }
        // A glyph with an empty box draws nothing but still moves the pen.
        pen += _font->Advance(glyph) * size;
    }
}
