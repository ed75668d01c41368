#pragma once
#include <cstdint>
#include <functional>

#include "engine/math/Color.h"
#include "engine/math/Vec2.h"
#include "engine/render/Canvas2D.h"
#include "engine/render/Image.h"

// Shared vocabulary of the generated art: colours, a private deterministic random source,
// and the recurring looks (soft shadow under a shape, outlined glossy shapes, white glyphs).
namespace content::art {

using engine::Canvas2D;
using engine::Color;
using engine::FillRule;
using engine::Image;
using engine::Paint2D;
using engine::Path2D;
using engine::Vec2;

// 0xRRGGBB, opaque unless alpha is given.
constexpr Color Hex(uint32_t rgb, float alpha = 1.f) {
    return {((rgb >> 16) & 255u) / 255.f, ((rgb >> 8) & 255u) / 255.f, (rgb & 255u) / 255.f, alpha};
}
constexpr Color Mix(Color a, Color b, float t) { return Color::Lerp(a, b, t); }
constexpr Color Lighter(Color c, float t) { return Color::Lerp(c, Color(1, 1, 1, c.a), t); }
constexpr Color Darker(Color c, float t) { return Color::Lerp(c, Color(0, 0, 0, c.a), t); }
constexpr Color Grey(float v, float alpha = 1.f) { return {v, v, v, alpha}; }

// A small generator for scenery scatter (stars, windows, confetti). Art never touches the
// game's shared generator, so drawing it cannot change a seeded run.
class ArtRandom {
  public:
    explicit ArtRandom(uint32_t seed) : _state(seed * 2654435761u + 0x9E3779B9u) {}
    uint32_t Next() {
        _state ^= _state << 13;
        _state ^= _state >> 17;
        _state ^= _state << 5;
        return _state;
    }
    float Float(float lo, float hi) {
        return lo + (hi - lo) * static_cast<float>(Next() >> 8) * (1.f / 16777216.f);
    }
    int Int(int lo, int hiExclusive) {
        return lo + static_cast<int>(Next() % static_cast<uint32_t>(hiExclusive - lo));
    }

  private:
    uint32_t _state;
};

// A button/panel face colour set: top of the face, bottom of the face, the darker lip.
struct FaceColors {
    Color top, bottom, lip;
};

// Fills `path` with `fill` and rings it with an outline `outlineWidth` wide outside the edge.
void OutlinedFill(Canvas2D& c, const Path2D& path, const Paint2D& fill, Color outline,
                  float outlineWidth);
void SoftShadow(Canvas2D& c, const Path2D& path, float softness, Vec2 offset, float alpha);

// Draws a glyph in white (drawn by `glyph` into a same-size layer) with a soft dark drop
// shadow under it, the look of every icon on coloured buttons.
void WhiteGlyph(Image& target, const std::function<void(Canvas2D&)>& glyph,
                float shadowAlpha = 0.35f);

// A glossy highlight ellipse on the upper part of a round shape (white fading out).
void GlossHighlight(Canvas2D& c, Vec2 center, float rx, float ry, float alpha);

// Moves every pixel's alpha by `factor` (for translucent layers built opaque).
void ScaleAlpha(Image& image, float factor);

// A sprite-sized image centred view: runs `draw` with the canvas origin at the centre.
Image Centered(int w, int h, const std::function<void(Canvas2D&)>& draw);

}  // namespace content::art
