// The eleven bullet sprites, upright (flying towards the top of the picture). Pictures for
// bright backgrounds carry a darker outline; those for dark backgrounds glow instead.
//  0 gold shell, 1 cyan energy capsule, 2 fire drop (bright: 0..2; dark: 1..4)
//  3 green plasma orb, 4 pink laser dash (dark backgrounds only)
//  5/6 star shot of cannon 7, 7/8 lightning of cannon 8, 9/10 comet of cannon 9 (bright/dark)
#include <string>
#include <vector>

#include "content/art/ArtEntry.h"
#include "content/art/ArtKit.h"
#include "content/art/ArtSizes.h"

namespace content::art {

namespace {

// Additive halo behind a shot on dark backgrounds.
void Glow(Canvas2D& c, const Path2D& shape, Color color, float softness, float alpha) {
    c.Save();
    c.SetBlend(Canvas2D::Blend::Add);
    c.FillSoft(shape, color.WithAlpha(alpha), softness);
    c.Restore();
}

// A trail fading downwards from the shot.
void Trail(Canvas2D& c, float halfWidth, float top, Color color, float alpha) {
    Path2D t;
    constexpr float kEnd = 36.f;
    t.MoveTo({-halfWidth, top}).LineTo({halfWidth, top}).LineTo({0, kEnd}).Close();
    c.Fill(t, Paint2D::Vertical(top, color.WithAlpha(alpha), kEnd, color.WithAlpha(0.f)));
}

Path2D ShellShape() {
    Path2D p;
    p.MoveTo({-7, 14})
        .LineTo({-7, -6})
        .CubicTo({-7, -18}, {-2, -24}, {0, -26})
        .CubicTo({2, -24}, {7, -18}, {7, -6})
        .LineTo({7, 14})
        .QuadTo({7, 18}, {3, 18})
        .LineTo({-3, 18})
        .QuadTo({-7, 18}, {-7, 14})
        .Close();
    return p;
}

void Shell(Canvas2D& c, bool dark) {  // 0
    Trail(c, 5, 16, Hex(0xFFB02E), 0.55f);
    const Path2D p = ShellShape();
    if (dark) Glow(c, p, Hex(0xFFC640), 4.f, 0.8f);
    OutlinedFill(c, p,
                 Paint2D::Linear({-7, 0}, {7, 0},
                                 {{0, Hex(0xFFE27A)}, {0.45f, Hex(0xFFC93A)}, {1, Hex(0xE88A12)}}),
                 dark ? Hex(0xFFF0B0) : Hex(0x9C4A08), 1.5f);
    c.FillRoundRect(-7, 8, 14, 4, 1, Hex(0xE07A10));
    c.FillRoundRect(-4, -16, 3, 20, 1.5f, Color(1, 1, 1, 0.7f));
}

void Capsule(Canvas2D& c, Color core, Color rim, bool dark, float glowAlpha) {  // 1, 4
    Path2D p;
    p.RoundRect(-6, -24, 12, 40, 6);
    Trail(c, 4, 12, rim, 0.5f);
    Glow(c, p, rim, dark ? 6.f : 3.f, glowAlpha);
    c.Fill(p, Paint2D::Linear({-6, 0}, {6, 0}, {{0, rim}, {0.5f, Lighter(core, 0.3f)}, {1, rim}}));
    c.FillRoundRect(-2.5f, -21, 5, 34, 2.5f, Color(1, 1, 1, 0.95f));
}

Path2D DropShape(float s) {
    Path2D p;
    p.MoveTo({0, -26 * s})
        .CubicTo({4 * s, -14 * s}, {10 * s, -4 * s}, {10 * s, 6 * s})
        .CubicTo({10 * s, 13 * s}, {5 * s, 17 * s}, {0, 17 * s})
        .CubicTo({-5 * s, 17 * s}, {-10 * s, 13 * s}, {-10 * s, 6 * s})
        .CubicTo({-10 * s, -4 * s}, {-4 * s, -14 * s}, {0, -26 * s})
        .Close();
    return p;
}

void FireDrop(Canvas2D& c, bool dark) {  // 2
    const Path2D outer = DropShape(1.f);
    if (dark) Glow(c, outer, Hex(0xFF6A2A), 5.f, 0.7f);
    OutlinedFill(c, outer, Paint2D::Vertical(-26, Hex(0xFFB347), 17, Hex(0xF0401C)),
                 dark ? Hex(0xFFD0A0) : Hex(0x8E1C0A), 1.5f);
    c.Save();
    c.Translate(0, 5);
    c.Fill(DropShape(0.55f), Paint2D::Vertical(-14, Hex(0xFFF3A0), 10, Hex(0xFFC040)));
    c.Restore();
}

void PlasmaOrb(Canvas2D& c) {  // 3
    Trail(c, 6, 0, Hex(0x5CFF8A), 0.55f);
    Path2D orb;
    orb.Circle({0, -8}, 10);
    Glow(c, orb, Hex(0x40FF80), 6.f, 0.9f);
    c.FillCircle({0, -8}, 10,
                 Paint2D::Radial({-2, -11}, 12,
                                 {{0, Hex(0xFFFFFF)}, {0.45f, Hex(0xB8FFC8)}, {1, Hex(0x2FD868)}}));
    c.Ring({0, -8}, 12.5f, 1.5f, Hex(0xB8FFD0, 0.8f));
}

Path2D StarShape(Vec2 at, float r) {
    Path2D p;
    p.Star(at, r, r * 0.48f, 5, -90);
    return p;
}

void StarShot(Canvas2D& c, bool dark) {  // 5, 6
    Trail(c, 6, -2, Hex(0xD67BFF), 0.6f);
    const Path2D star = StarShape({0, -10}, 14);
    if (dark) Glow(c, star, Hex(0xC060FF), 6.f, 0.95f);
    c.Stroke(star, 4, dark ? Hex(0xF2D8FF) : Hex(0x5A1A8C));
    c.Fill(star, Paint2D::Radial({-2, -14}, 16,
                                 {{0, Hex(0xFFF0FF)}, {0.5f, Hex(0xE59BFF)}, {1, Hex(0xA23BEB)}}));
    c.FillCircle({-3, -13}, 2.5f, Color(1, 1, 1, 0.9f));
}

Path2D BoltShape(float x, float s) {
    Path2D p;
    const Vec2 pts[] = {{x + 3 * s, -28 * s}, {x - 7 * s, -2 * s}, {x - 1 * s, -2 * s},
                        {x - 4 * s, 22 * s},  {x + 7 * s, -6 * s}, {x + 1 * s, -6 * s},
                        {x + 5 * s, -28 * s}};
    p.Polygon(pts, 7);
    return p;
}

void Lightning(Canvas2D& c, bool dark) {  // 7, 8
    const Path2D bolts = BoltShape(-6, 0.95f);
    const Path2D right = BoltShape(7, 0.8f);
    if (dark) {
        Glow(c, bolts, Hex(0xFFE040), 4.f, 0.9f);
        Glow(c, right, Hex(0xFFE040), 4.f, 0.9f);
    }
    for (const Path2D* b : {&bolts, &right}) {
        c.Stroke(*b, 3, dark ? Hex(0xFFFBD0) : Hex(0x9A5A00));
        c.Fill(*b, Paint2D::Vertical(-28, Hex(0xFFFFC0), 22, Hex(0xFFC21A)));
    }
}

void Comet(Canvas2D& c, bool dark) {  // 9, 10
    // Flame tail, then a hot core.
    Path2D flame;
    flame.MoveTo({-11, -8})
        .CubicTo({-12, 6}, {-6, 18}, {0, 31})
        .CubicTo({6, 18}, {12, 6}, {11, -8})
        .Close();
    if (dark) Glow(c, flame, Hex(0xFF5A1A), 5.f, 0.8f);
    c.Fill(flame, Paint2D::Vertical(-8, Hex(0xFFB02E), 31, Hex(0xFF3A1A, 0.f)));
    Path2D inner;
    inner.MoveTo({-6, -6})
        .CubicTo({-6, 4}, {-3, 12}, {0, 22})
        .CubicTo({3, 12}, {6, 4}, {6, -6})
        .Close();
    c.Fill(inner, Paint2D::Vertical(-6, Hex(0xFFF3A0), 22, Hex(0xFFB02E, 0.f)));
    Path2D head;
    head.Circle({0, -14}, 12);
    if (dark) Glow(c, head, Hex(0xFF8A2A), 6.f, 0.9f);
    OutlinedFill(c, head,
                 Paint2D::Radial({-3, -18}, 14,
                                 {{0, Hex(0xFFFBE0)}, {0.4f, Hex(0xFFD060)}, {1, Hex(0xFF6A1A)}}),
                 dark ? Hex(0xFFE0B0) : Hex(0x8A2A06), 1.5f);
    c.FillCircle({-4, -18}, 3, Color(1, 1, 1, 0.85f));
}

Image Bullet(int id) {
    return Centered(kBulletWidth, kBulletHeight, [id](Canvas2D& c) {
        switch (id) {
            case 0:
                Shell(c, false);
                break;
            case 1:
                Capsule(c, Hex(0x9AF4FF), Hex(0x1FB8F0), false, 0.5f);
                break;
            case 2:
                FireDrop(c, false);
                break;
            case 3:
                PlasmaOrb(c);
                break;
            case 4:
                Capsule(c, Hex(0xFFB0F0), Hex(0xFF3FC8), true, 0.9f);
                break;
            case 5:
                StarShot(c, false);
                break;
            case 6:
                StarShot(c, true);
                break;
            case 7:
                Lightning(c, false);
                break;
            case 8:
                Lightning(c, true);
                break;
            case 9:
                Comet(c, false);
                break;
            default:
                Comet(c, true);
                break;
        }
    });
}

}  // namespace

namespace {

// A dark rim hugging the shot's solid pixels and a pale halo outside it: the shot stands out on
// the light skies and sands as well as on the night backgrounds.
Image WithContrastRim(Image img) {
    const int w = img.width, h = img.height;
    auto alphaAt = [&img, w, h](int x, int y) -> uint32_t {
        return x < 0 || y < 0 || x >= w || y >= h ? 0u : img.At(x, y) >> 24;
    };
    // Distance, in pixels (up to 3), from each pixel to the nearest fairly solid one.
    std::vector<uint8_t> near(static_cast<size_t>(w) * h, 255);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int dy = -3; dy <= 3; ++dy)
                for (int dx = -3; dx <= 3; ++dx) {
                    if (alphaAt(x + dx, y + dy) < 150) continue;
                    const int d2 = dx * dx + dy * dy;
                    const int d =
                        d2 == 0 ? 0 : (d2 <= 2 ? 1 : (d2 <= 5 ? 2 : (d2 <= 10 ? 3 : 255)));
                    uint8_t& n = near[static_cast<size_t>(y) * w + x];
                    if (d < n) n = static_cast<uint8_t>(d);
                }
    const Color dark = Hex(0x2A1640), pale = Hex(0xFFFFFF);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint8_t d = near[static_cast<size_t>(y) * w + x];
            if (d == 0 || d == 255) continue;
            const Color under = d <= 2 ? dark.WithAlpha(0.9f) : pale.WithAlpha(0.55f);
            // The shot's own (soft) pixels stay on top of the rim.
            const uint32_t top = img.At(x, y);
            const float ta = static_cast<float>(top >> 24) / 255.f;
            auto ch = [top](int shift) {
                return static_cast<float>((top >> shift) & 0xFF) / 255.f;
            };
            const float a = ta + under.a * (1.f - ta);
            if (a <= 0.f) continue;
            const Color out{(ch(0) * ta + under.r * under.a * (1.f - ta)) / a,
                            (ch(8) * ta + under.g * under.a * (1.f - ta)) / a,
                            (ch(16) * ta + under.b * under.a * (1.f - ta)) / a, a};
            img.At(x, y) = out.ToRGBA8();
        }
    return img;
}

}  // namespace

void AddBulletArt(ArtList& out) {
    for (int id = 0; id <= 10; ++id) {
        out.push_back({"Images/Gameplay/Bullet/bullet_" + std::to_string(id),
                       kBulletWidth,
                       kBulletHeight,
                       [id] { return WithContrastRim(Bullet(id)); },
                       {},
                       {}});
    }
}

}  // namespace content::art
