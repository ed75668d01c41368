#include "content/art/ArtKit.h"

#include <algorithm>

namespace content::art {

void OutlinedFill(Canvas2D& c, const Path2D& path, const Paint2D& fill, Color outline,
                  float outlineWidth) {
    // A stroke twice as wide, half of it then covered by the face: the outline lies wholly
    // outside the shape, so thin parts keep their face.
    if (outlineWidth > 0.f) c.Stroke(path, outlineWidth * 2.f, outline);
    c.Fill(path, fill);
}

void SoftShadow(Canvas2D& c, const Path2D& path, float softness, Vec2 offset, float alpha) {
    c.FillSoft(path, Color(0.05f, 0.08f, 0.2f, alpha), softness, offset);
}

void WhiteGlyph(Image& target, const std::function<void(Canvas2D&)>& glyph, float shadowAlpha) {
    Image layer(target.width, target.height);
    Canvas2D lc(layer);
    glyph(lc);
    Canvas2D tc(target);
    const float s = static_cast<float>(target.width) / 96.f;
    tc.DrawImageShadow(layer, 0, static_cast<int>(3.f * s + 0.5f), 2.0f * s,
                       Color(0.05f, 0.1f, 0.25f, shadowAlpha));
    tc.DrawImage(layer, 0, 0);
}

void GlossHighlight(Canvas2D& c, Vec2 center, float rx, float ry, float alpha) {
    c.FillEllipse(center, rx, ry,
                  Paint2D::Linear({center.x, center.y - ry}, {center.x, center.y + ry},
                                  {{0.f, Color(1, 1, 1, alpha)}, {1.f, Color(1, 1, 1, 0.f)}}));
}

void ScaleAlpha(Image& image, float factor) {
    for (uint32_t& p : image.pixels) {
        const float a = static_cast<float>(p >> 24) * factor;
        const uint32_t na = static_cast<uint32_t>(std::clamp(a, 0.f, 255.f) + 0.5f);
        p = (p & 0x00FFFFFFu) | (na << 24);
    }
}

Image Centered(int w, int h, const std::function<void(Canvas2D&)>& draw) {
    Image img(w, h);
    Canvas2D c(img);
    c.Translate(w * 0.5f, h * 0.5f);
    draw(c);
    return img;
}

}  // namespace content::art
