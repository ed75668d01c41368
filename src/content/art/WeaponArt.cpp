// Weapon pictures: the rocket and its smoke puffs, the laser's beam, hit point and hand,
// and the shield bubble shown around a protected cannon.
#include <cmath>
#include <string>

#include "content/art/ArtEntry.h"
#include "content/art/ArtKit.h"
#include "content/art/ArtSizes.h"

namespace content::art {

namespace {

constexpr float kPi = 3.14159265f;

void Rocket(Canvas2D& c) {  // 28 x 64, nose up
    // Exhaust flame.
    Path2D flame;
    flame.MoveTo({-6, 18}).QuadTo({-5, 26}, {0, 31}).QuadTo({5, 26}, {6, 18}).Close();
    c.Fill(flame, Paint2D::Vertical(18, Hex(0xFFF3A0), 31, Hex(0xFF6A1A, 0.2f)));
    // Fins.
    for (float side : {-1.f, 1.f}) {
        Path2D fin;
        fin.MoveTo({side * 6, 2})
            .LineTo({side * 13, 14})
            .LineTo({side * 13, 20})
            .LineTo({side * 6, 16})
            .Close();
        OutlinedFill(c, fin, Hex(0xE0303A), Hex(0x5A0E14), 1.5f);
    }
    Path2D body;
    body.MoveTo({-6.5f, 18})
        .LineTo({-6.5f, -12})
        .QuadTo({-6.5f, -24}, {0, -30})
        .QuadTo({6.5f, -24}, {6.5f, -12})
        .LineTo({6.5f, 18})
        .Close();
    OutlinedFill(c, body,
                 Paint2D::Linear({-6.5f, 0}, {6.5f, 0},
                                 {{0, Hex(0xC8CCD8)}, {0.35f, Hex(0xFFFFFF)}, {1, Hex(0xA0A6B8)}}),
                 Hex(0x3A3F50), 1.5f);
    c.Save();
    c.SetBlend(Canvas2D::Blend::SourceAtop);
    c.FillRect(-8, -32, 16, 14, Hex(0xFF4A4A));  // nose cone
    c.FillRect(-8, 8, 16, 4, Hex(0xFF4A4A));
    c.Restore();
    c.FillCircle({0, -6}, 3.2f, Hex(0x3A3F50));
    c.FillCircle({0, -6}, 2.2f, Hex(0x7FD8FF));
}

// A fluffy puff of overlapping circles (white, tinted by the smoke colours).
void Smoke(Canvas2D& c, int variant) {
    const float r = 22.f;
    Path2D puff;
    if (variant == 0) {
        puff.Circle({-8, 4}, r * 0.55f)
            .Circle({7, 5}, r * 0.6f)
            .Circle({0, -7}, r * 0.62f)
            .Circle({-2, 10}, r * 0.5f);
    } else {
        puff.Circle({-9, -2}, r * 0.5f)
            .Circle({8, -6}, r * 0.5f)
            .Circle({4, 8}, r * 0.58f)
            .Circle({-6, 9}, r * 0.45f)
            .Circle({0, -1}, r * 0.55f);
    }
    c.Fill(puff, Paint2D::Radial({-5, -7}, r * 1.4f,
                                 {{0, Grey(1.f)}, {0.6f, Grey(0.93f)}, {1, Grey(0.78f)}}));
}

void LaserBeam(Canvas2D& c) {  // 32 x 64, uniform along its length
    c.FillRect(-16, -32, 32, 64,
               Paint2D::Linear({-16, 0}, {16, 0},
                               {{0, Hex(0x20E0FF, 0.f)},
                                {0.25f, Hex(0x20E0FF, 0.45f)},
                                {0.4f, Hex(0x9AF6FF, 0.9f)},
                                {0.5f, Hex(0xFFFFFF)},
                                {0.6f, Hex(0x9AF6FF, 0.9f)},
                                {0.75f, Hex(0x20E0FF, 0.45f)},
                                {1, Hex(0x20E0FF, 0.f)}}));
}

void Glint(Canvas2D& c, float r, Color glow, Color core) {
    c.FillCircle(
        {0, 0}, r,
        Paint2D::Radial({0, 0}, r,
                        {{0, core}, {0.3f, glow.WithAlpha(0.7f)}, {1, glow.WithAlpha(0.f)}}));
    Path2D rays;
    rays.Star({0, 0}, r * 0.95f, r * 0.12f, 4, -90);
    c.Fill(rays, core.WithAlpha(0.9f));
    rays.Clear();
    rays.Star({0, 0}, r * 0.55f, r * 0.1f, 4, -45);
    c.Fill(rays, core.WithAlpha(0.7f));
    c.FillCircle({0, 0}, r * 0.18f, core);
}

void LaserHand(Canvas2D& c) {  // 48 x 48
    c.FillCircle({0, 0}, 23,
                 Paint2D::Radial(
                     {0, 0}, 23,
                     {{0, Hex(0xFFFFFF)}, {0.35f, Hex(0x8AF4FF, 0.8f)}, {1, Hex(0x20E0FF, 0.f)}}));
    c.Ring({0, 0}, 12, 2.5f, Hex(0xFFFFFF, 0.8f));
}

void Shield(Canvas2D& c) {  // 256 x 256 bubble
    const float r = 124.f;
    c.FillCircle({0, 0}, r,
                 Paint2D::Radial({0, 0}, r,
                                 {{0, Hex(0x7FE8FF, 0.05f)},
                                  {0.75f, Hex(0x7FE8FF, 0.16f)},
                                  {0.93f, Hex(0x6AD8FF, 0.55f)},
                                  {1, Hex(0xFFFFFF, 0.9f)}}));
    // A faint honeycomb over the bubble.
    Image hex(c.Width(), c.Height());
    Canvas2D hc(hex);
    hc.Translate(c.Width() * 0.5f, c.Height() * 0.5f);
    const float s = 22.f;
    for (int row = -7; row <= 7; ++row) {
        for (int col = -7; col <= 7; ++col) {
            const Vec2 center{col * s * 1.5f, row * s * 1.732f + ((col & 1) ? s * 0.866f : 0.f)};
            if (center.Length() > r - 10) continue;
            Path2D h;
            for (int k = 0; k < 6; ++k) {
                const float a = k * kPi / 3.f;
                h.LineTo({center.x + s * 0.92f * std::cos(a), center.y + s * 0.92f * std::sin(a)});
            }
            h.Close();
            // Cells fade towards the middle so the cannon stays clear.
            const float fade = std::min(1.f, center.Length() / r);
            hc.Stroke(h, 1.5f, Color(1, 1, 1, 0.35f * fade));
        }
    }
    c.DrawImage(hex, 0, 0);
    // Highlight arc on the upper left.
    Path2D arc;
    arc.ArcTo({0, 0}, r - 16, 200, 250);
    c.Stroke(arc, 9, Color(1, 1, 1, 0.6f));
    c.FillCircle({-r * 0.42f, -r * 0.62f}, 6, Color(1, 1, 1, 0.7f));
}

void Add(ArtList& out, const std::string& name, int w, int h, std::function<void(Canvas2D&)> draw) {
    out.push_back({"Images/Gameplay/Weapon/" + name,
                   w,
                   h,
                   [w, h, draw] { return Centered(w, h, draw); },
                   {},
                   {}});
}

}  // namespace

void AddWeaponArt(ArtList& out) {
    Add(out, "rocket", 28, 64, Rocket);
    Add(out, "smoke_1", 48, 48, [](Canvas2D& c) { Smoke(c, 0); });
    Add(out, "smoke_2", 48, 48, [](Canvas2D& c) { Smoke(c, 1); });
    Add(out, "laser_beam", 32, 64, LaserBeam);
    Add(out, "laser_hit", 64, 64, [](Canvas2D& c) { Glint(c, 31, Hex(0x20E0FF), Hex(0xFFFFFF)); });
    Add(out, "laser_hand", 48, 48, LaserHand);
    Add(out, "shield", 256, 256, Shield);
}

}  // namespace content::art
