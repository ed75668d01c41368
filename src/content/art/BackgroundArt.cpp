// The seven play backgrounds: portrait scenery in flat layers (sky, far and near shapes,
// ground strip). Ids 1, 5 and 6 are the night scenes.
#include <cmath>
#include <string>

#include "content/art/ArtEntry.h"
#include "content/art/ArtKit.h"
#include "content/art/ArtSizes.h"

namespace content::art {

namespace {

// Scene coordinates: the 9:16 middle spans 0..kW; the picture reaches kMargin further on
// each side (kLeft..kRight), so whatever spans the scene spans kLeft..kRight.
constexpr float kW = static_cast<float>(kBackgroundSceneWidth);
constexpr float kH = static_cast<float>(kBackgroundHeight);
constexpr float kMargin = static_cast<float>(kBackgroundWidth - kBackgroundSceneWidth) * 0.5f;
constexpr float kLeft = -kMargin;
constexpr float kRight = kW + kMargin;
constexpr float kFullW = kRight - kLeft;
// Scattered details keep their density over the wider picture.
int Wide(int count) { return count * kBackgroundWidth / kBackgroundSceneWidth; }
constexpr float kPi = 3.14159265f;

void Sky(Canvas2D& c, std::initializer_list<engine::GradientStop> stops) {
    c.FillRect(kLeft, 0, kFullW, kH, Paint2D::Linear({0, 0}, {0, kH}, stops));
}

// A rolling ridge: a sum of sines across the width, filled down to the bottom edge.
Path2D Ridge(float baseY, float amp, float freq, float phase, float amp2 = 0.f, float freq2 = 0.f) {
    Path2D p;
    p.MoveTo({kLeft - 2, kH + 2});
    for (float x = kLeft - 2; x <= kRight + 2; x += 3) {
        const float t = x / kW;
        const float y = baseY + amp * std::sin(t * freq * 2 * kPi + phase) +
                        amp2 * std::sin(t * freq2 * 2 * kPi + phase * 1.7f);
        p.LineTo({x, y});
    }
    p.LineTo({kRight + 2, kH + 2});
    p.Close();
    return p;
}

void FillRidge(Canvas2D& c, const Path2D& ridge, Color top, Color bottom, float y0, float y1) {
    c.Fill(ridge, Paint2D::Vertical(y0, top, y1, bottom));
}

// A puffy cloud: circles on a flat base, a soft shade underneath.
void Cloud(Canvas2D& c, Vec2 at, float s, Color color, float alpha = 1.f) {
    Path2D p;
    p.SetDetail(1.f);
    p.Circle({at.x - 26 * s, at.y + 4 * s}, 16 * s);
    p.Circle({at.x, at.y - 6 * s}, 24 * s);
    p.Circle({at.x + 24 * s, at.y + 2 * s}, 18 * s);
    p.Circle({at.x + 42 * s, at.y + 9 * s}, 11 * s);
    p.RoundRect(at.x - 40 * s, at.y + 2 * s, 92 * s, 18 * s, 9 * s);
    c.Save();
    c.SetOpacity(alpha);
    c.FillSoft(p, Color(0.2f, 0.3f, 0.5f, 0.12f), 4.f * s, {0, 5 * s});
    c.Fill(p, Paint2D::Vertical(at.y - 30 * s, color, at.y + 20 * s,
                                Mix(color, Hex(0xC9DDF2), 0.55f)));
    c.Restore();
}

void Stars(Canvas2D& c, ArtRandom& rng, int count, float yMax, Color color) {
    for (int i = 0; i < Wide(count); ++i) {
        const Vec2 p{rng.Float(kLeft + 4, kRight - 4), rng.Float(4, yMax)};
        const float r = rng.Float(0.6f, 1.7f);
        const float a = rng.Float(0.45f, 1.f);
        if (r > 1.45f) {
            // A few twinkles: a soft halo and a four-point glint.
            c.FillCircle(
                p, r * 4.f,
                Paint2D::Radial(p, r * 4.f,
                                {{0, color.WithAlpha(0.35f * a)}, {1, color.WithAlpha(0)}}));
            Path2D glint;
            glint.Star(p, r * 4.2f, r * 0.8f, 4, -90.f);
            c.Fill(glint, color.WithAlpha(a));
        } else {
            c.FillCircle(p, r, color.WithAlpha(a));
        }
    }
}

void Moon(Canvas2D& c, Vec2 at, float r, Color light) {
    c.FillCircle(at, r * 3.f,
                 Paint2D::Radial(at, r * 3.f,
                                 {{0, light.WithAlpha(0.35f)},
                                  {0.4f, light.WithAlpha(0.12f)},
                                  {1, light.WithAlpha(0)}}));
    c.FillCircle(at, r,
                 Paint2D::Radial({at.x - r * 0.3f, at.y - r * 0.3f}, r * 1.4f,
                                 {{0, Hex(0xFFFDF0)}, {1, Mix(light, Hex(0xC8C4B0), 0.3f)}}));
    const Color crater = Mix(light, Hex(0xB9B49C), 0.55f).WithAlpha(0.55f);
    c.FillCircle({at.x + r * 0.3f, at.y - r * 0.2f}, r * 0.22f, crater);
    c.FillCircle({at.x - r * 0.25f, at.y + r * 0.35f}, r * 0.16f, crater);
    c.FillCircle({at.x + r * 0.1f, at.y + r * 0.5f}, r * 0.1f, crater);
}

void Sun(Canvas2D& c, Vec2 at, float r, Color core, Color halo) {
    c.FillCircle(
        at, r * 2.6f,
        Paint2D::Radial(
            at, r * 2.6f,
            {{0, halo.WithAlpha(0.55f)}, {0.45f, halo.WithAlpha(0.18f)}, {1, halo.WithAlpha(0)}}));
    c.FillCircle(at, r,
                 Paint2D::Radial({at.x - r * 0.2f, at.y - r * 0.25f}, r * 1.2f,
                                 {{0, Lighter(core, 0.6f)}, {1, core}}));
}

// A lollipop tree standing on y.
void RoundTree(Canvas2D& c, float x, float y, float s, Color leaf) {
    c.FillRoundRect(x - 3 * s, y - 26 * s, 6 * s, 28 * s, 3 * s, Hex(0x8A5A3C));
    Path2D crown;
    crown.Circle({x, y - 34 * s}, 17 * s);
    crown.Circle({x - 10 * s, y - 26 * s}, 11 * s);
    crown.Circle({x + 10 * s, y - 27 * s}, 12 * s);
    c.Fill(crown,
           Paint2D::Vertical(y - 52 * s, Lighter(leaf, 0.25f), y - 16 * s, Darker(leaf, 0.12f)));
    c.FillEllipse({x - 6 * s, y - 42 * s}, 6 * s, 4 * s, Color(1, 1, 1, 0.25f), -25.f);
}

// A pine: three stacked rounded triangles.
void PineTree(Canvas2D& c, float x, float y, float s, Color leaf, Color snow = Color(0, 0, 0, 0)) {
    c.FillRect(x - 3 * s, y - 10 * s, 6 * s, 12 * s, Darker(leaf, 0.4f));
    for (int i = 0; i < 3; ++i) {
        const float w = (22 - i * 5) * s, top = y - (30 + i * 14) * s,
                    bottom = y - (6 + i * 14) * s;
        Path2D tier;
        tier.MoveTo({x, top})
            .LineTo({x + w, bottom})
            .QuadTo({x, bottom + 5 * s}, {x - w, bottom})
            .Close();
        c.Fill(tier, Paint2D::Linear(
                         {x - w, 0}, {x + w, 0},
                         {{0, Lighter(leaf, 0.12f)}, {0.5f, leaf}, {1, Darker(leaf, 0.15f)}}));
        if (snow.a > 0.f) {
            Path2D cap;
            cap.MoveTo({x, top})
                .LineTo({x + w * 0.42f, top + (bottom - top) * 0.42f})
                .QuadTo({x, top + (bottom - top) * 0.55f},
                        {x - w * 0.42f, top + (bottom - top) * 0.42f})
                .Close();
            c.Fill(cap, snow);
        }
    }
}

// A row of buildings along y with lit windows.
void City(Canvas2D& c, ArtRandom& rng, float baseY, float minH, float maxH, Color body,
          Color window, float windowChance) {
    float x = kLeft - 6;
    while (x < kRight + 6) {
        const float w = rng.Float(34, 62), h = rng.Float(minH, maxH);
        const float top = baseY - h;
        Path2D b;
        b.RoundRect(x, top, w, h + 40, 4);
        c.Fill(b, body);
        if (rng.Int(0, 3) == 0) c.FillRect(x + w * 0.45f, top - 14, 3, 14, body);  // antenna
        for (float wy = top + 10; wy < baseY - 8; wy += 14) {
            for (float wx = x + 7; wx < x + w - 10; wx += 12) {
                if (rng.Float(0, 1) < windowChance) c.FillRoundRect(wx, wy, 6, 8, 1.5f, window);
            }
        }
        x += w + rng.Float(-4, 6);
    }
}

void Ground(Canvas2D& c, float y, Color top, Color bottom, Color lip) {
    c.FillRect(kLeft, y, kFullW, kH - y, Paint2D::Vertical(y, top, kH, bottom));
    c.FillRect(kLeft, y, kFullW, 5, lip);
}

// ---- the seven scenes ----

void Meadow(Canvas2D& c) {  // 0: sunny meadow
    Sky(c, {{0, Hex(0x5EC8FF)}, {0.55f, Hex(0xA9E6FF)}, {1, Hex(0xE8F9FF)}});
    Sun(c, {280, 110}, 34, Hex(0xFFE45C), Hex(0xFFF6B0));
    Cloud(c, {80, 120}, 1.0f, Color(1, 1, 1, 1));
    Cloud(c, {250, 220}, 0.8f, Color(1, 1, 1, 1), 0.95f);
    Cloud(c, {120, 300}, 0.6f, Color(1, 1, 1, 1), 0.85f);
    FillRidge(c, Ridge(430, 22, 1.3f, 0.6f, 8, 3.1f), Hex(0xA6E38A), Hex(0x7FCF6A), 400, 520);
    FillRidge(c, Ridge(478, 18, 0.9f, 2.4f, 6, 2.3f), Hex(0x7DD85E), Hex(0x54BB45), 455, 560);
    RoundTree(c, -30, 462, 0.9f, Hex(0x59C24B));
    RoundTree(c, 60, 470, 1.0f, Hex(0x4DB848));
    RoundTree(c, 300, 484, 1.2f, Hex(0x3FAE45));
    RoundTree(c, 330, 492, 0.8f, Hex(0x59C24B));
    RoundTree(c, 400, 476, 1.0f, Hex(0x4DB848));
    FillRidge(c, Ridge(530, 10, 1.6f, 4.0f, 4, 4.2f), Hex(0x66CC4A), Hex(0x3FA93A), 515, 640);
    ArtRandom rng(10);
    for (int i = 0; i < Wide(26); ++i) {  // flowers
        const Vec2 p{rng.Float(kLeft + 8, kRight - 8), rng.Float(545, 580)};
        const Color petal =
            (i % 3 == 0) ? Hex(0xFFFFFF) : (i % 3 == 1 ? Hex(0xFFE066) : Hex(0xFF8FB8));
        for (int k = 0; k < 5; ++k) {
            const float a = k * 2 * kPi / 5;
            c.FillCircle({p.x + 3.f * std::cos(a), p.y + 3.f * std::sin(a)}, 2.4f, petal);
        }
        c.FillCircle(p, 1.8f, Hex(0xFFB020));
    }
    Ground(c, 590, Hex(0x9C6B43), Hex(0x7A4E31), Hex(0x5EB844));
}

void NightCity(Canvas2D& c) {  // 1: city at night
    Sky(c, {{0, Hex(0x0B1033)}, {0.55f, Hex(0x2A1E5C)}, {1, Hex(0x5B2C72)}});
    ArtRandom rng(21);
    Stars(c, rng, 90, 380, Hex(0xFFFFFF));
    Moon(c, {90, 120}, 30, Hex(0xFFF4C4));
    City(c, rng, 520, 90, 200, Hex(0x2D2667), Hex(0x6C5FB8, 0.8f), 0.25f);
    City(c, rng, 560, 60, 150, Hex(0x1A1745), Hex(0xFFD66B), 0.35f);
    Ground(c, 590, Hex(0x2B2550), Hex(0x171333), Hex(0x4A3F8A));
}

void Canyon(Canvas2D& c) {  // 2: warm sunset canyon
    Sky(c, {{0, Hex(0xFF9A7A)}, {0.45f, Hex(0xFFC98B)}, {1, Hex(0xFFEBB5)}});
    Sun(c, {110, 300}, 44, Hex(0xFFF1A8), Hex(0xFFE9A0));
    Cloud(c, {260, 130}, 0.9f, Hex(0xFFF3E6), 0.9f);
    Cloud(c, {70, 190}, 0.6f, Hex(0xFFF3E6), 0.8f);
    // Mesas: flat-topped rounded blocks.
    auto mesa = [&](float x, float w, float top, Color col) {
        Path2D m;
        m.MoveTo({x, kH})
            .LineTo({x + w * 0.12f, top + 8})
            .QuadTo({x + w * 0.14f, top}, {x + w * 0.24f, top})
            .LineTo({x + w * 0.76f, top})
            .QuadTo({x + w * 0.86f, top}, {x + w * 0.88f, top + 8})
            .LineTo({x + w, kH})
            .Close();
        c.Fill(m, Paint2D::Vertical(top, col, top + 220, Darker(col, 0.18f)));
    };
    mesa(-150, 170, 390, Hex(0xE98C5C));
    mesa(350, 190, 380, Hex(0xF2A06B));
    mesa(-40, 200, 360, Hex(0xF2A06B));
    mesa(190, 220, 330, Hex(0xE98C5C));
    FillRidge(c, Ridge(490, 12, 1.1f, 1.0f, 5, 2.7f), Hex(0xF7B677), Hex(0xE59A5E), 470, 600);
    auto cactus = [&](float x, float y, float s) {
        const Color g = Hex(0x5FAE5A);
        c.FillRoundRect(x - 6 * s, y - 54 * s, 12 * s, 56 * s, 6 * s, g);
        c.FillRoundRect(x - 20 * s, y - 40 * s, 8 * s, 20 * s, 4 * s, g);
        c.FillRoundRect(x - 20 * s, y - 26 * s, 18 * s, 8 * s, 4 * s, g);
        c.FillRoundRect(x + 12 * s, y - 46 * s, 8 * s, 18 * s, 4 * s, g);
        c.FillRoundRect(x + 2 * s, y - 34 * s, 18 * s, 8 * s, 4 * s, g);
        c.FillRoundRect(x - 3 * s, y - 50 * s, 3 * s, 40 * s, 1.5f * s, Color(1, 1, 1, 0.2f));
    };
    cactus(-30, 535, 0.7f);
    cactus(60, 540, 1.0f);
    cactus(300, 530, 0.8f);
    cactus(400, 545, 0.9f);
    FillRidge(c, Ridge(545, 6, 2.0f, 3.0f), Hex(0xFFD08A), Hex(0xF4B46E), 530, 640);
    Ground(c, 590, Hex(0xE6A064), Hex(0xC98048), Hex(0xFFD796));
}

void Snow(Canvas2D& c) {  // 3: snowy mountains
    Sky(c, {{0, Hex(0x7CC4F5)}, {0.6f, Hex(0xBFE4FB)}, {1, Hex(0xF1FAFF)}});
    Sun(c, {270, 95}, 26, Hex(0xFFF8D0), Hex(0xFFFFFF));
    Cloud(c, {90, 150}, 0.8f, Color(1, 1, 1, 1), 0.95f);
    auto peak = [&](float x, float w, float h, float baseY, Color rock) {
        Path2D m;
        m.MoveTo({x - w, baseY})
            .LineTo({x - 8, baseY - h + 6})
            .QuadTo({x, baseY - h - 2}, {x + 8, baseY - h + 6})
            .LineTo({x + w, baseY})
            .Close();
        c.Fill(m, Paint2D::Linear({x - w * 0.5f, 0}, {x + w * 0.5f, 0},
                                  {{0, Lighter(rock, 0.2f)},
                                   {0.5f, rock},
                                   {0.51f, Darker(rock, 0.12f)},
                                   {1, Darker(rock, 0.18f)}}));
        Path2D cap;
        const float capY = baseY - h * 0.62f;
        cap.MoveTo({x - 8, baseY - h + 6})
            .QuadTo({x, baseY - h - 2}, {x + 8, baseY - h + 6})
            .LineTo({x + w * 0.38f, capY})
            .LineTo({x + w * 0.2f, capY + 10})
            .LineTo({x + w * 0.05f, capY - 2})
            .LineTo({x - w * 0.12f, capY + 12})
            .LineTo({x - w * 0.38f, capY})
            .Close();
        c.Fill(cap, Paint2D::Linear({x - w * 0.4f, 0}, {x + w * 0.4f, 0},
                                    {{0, Hex(0xFFFFFF)},
                                     {0.5f, Hex(0xFFFFFF)},
                                     {0.51f, Hex(0xDCEBF7)},
                                     {1, Hex(0xD0E2F2)}}));
    };
    peak(-60, 120, 200, 470, Hex(0x7D98C9));
    peak(420, 130, 220, 475, Hex(0x8FA9D6));
    peak(90, 150, 260, 470, Hex(0x8FA9D6));
    peak(270, 170, 300, 480, Hex(0x7D98C9));
    FillRidge(c, Ridge(480, 14, 1.2f, 0.8f, 5, 3.3f), Hex(0xF4FAFF), Hex(0xDCEBF8), 460, 560);
    for (int i = -1; i < 7; ++i) {
        const int k = (i + 3) % 3, odd = (i + 2) % 2;
        PineTree(c, 30 + i * 62.f + odd * 14, 520 + k * 8.f, 0.9f + odd * 0.25f, Hex(0x2F8F6B),
                 Hex(0xFFFFFF));
    }
    FillRidge(c, Ridge(545, 7, 1.7f, 2.2f), Hex(0xFFFFFF), Hex(0xE6F1FA), 530, 640);
    ArtRandom rng(33);
    for (int i = 0; i < Wide(40); ++i)
        c.FillCircle({rng.Float(kLeft, kRight), rng.Float(0, 540)}, rng.Float(1.2f, 2.6f),
                     Color(1, 1, 1, rng.Float(0.5f, 0.9f)));
    Ground(c, 590, Hex(0xEAF4FC), Hex(0xC9DDEE), Hex(0xFFFFFF));
}

void Beach(Canvas2D& c) {  // 4: beach and sea
    Sky(c, {{0, Hex(0x3FC1F2)}, {0.5f, Hex(0x8EDDFA)}, {1, Hex(0xD8F5FF)}});
    Sun(c, {80, 90}, 30, Hex(0xFFE45C), Hex(0xFFF6B0));
    Cloud(c, {250, 130}, 1.0f, Color(1, 1, 1, 1));
    Cloud(c, {120, 230}, 0.7f, Color(1, 1, 1, 1), 0.9f);
    // Sea with a lighter horizon and wave lines.
    c.FillRect(kLeft, 400, kFullW, 160, Paint2D::Vertical(400, Hex(0x2EB8E6), 560, Hex(0x1FA0D8)));
    c.FillRect(kLeft, 400, kFullW, 6, Hex(0x8FE3FA));
    for (int row = 0; row < 5; ++row) {
        const float y = 420 + row * 26.f;
        for (float x = -160 + row * 17.f; x < kRight; x += 70) {
            Path2D wave;
            wave.MoveTo({x, y}).QuadTo({x + 12, y - 6}, {x + 24, y});
            c.Stroke(wave, 3, Color(1, 1, 1, 0.45f));
        }
    }
    // Island with a palm far away.
    c.FillEllipse({290, 402}, 50, 10, Hex(0xF6D38A));
    c.Line({292, 398}, {300, 350}, 4, Hex(0x9A6B45));
    for (int k = 0; k < 5; ++k) {
        const float a = (-160 + k * 35) * kPi / 180;
        Path2D leaf;
        leaf.MoveTo({300, 350})
            .QuadTo({300 + 20 * std::cos(a), 340 + 14 * std::sin(a)},
                    {300 + 30 * std::cos(a), 356 + 20 * std::sin(a)});
        c.Stroke(leaf, 5, Hex(0x3FAE55));
    }
    FillRidge(c, Ridge(545, 8, 1.4f, 1.2f, 3, 3.0f), Hex(0xFFE3A3), Hex(0xF7CE82), 530, 640);
    c.FillCircle({60, 560}, 5, Hex(0xFF9AA8));  // shells
    c.FillCircle({250, 568}, 4, Hex(0xFFFFFF));
    c.FillCircle({-25, 566}, 4, Hex(0xFFFFFF));
    c.FillCircle({395, 562}, 5, Hex(0xFF9AA8));
    Ground(c, 590, Hex(0xF3C77A), Hex(0xE0AE60), Hex(0xFFE8B0));
}

void Aurora(Canvas2D& c) {  // 5: northern lights over a dark forest
    Sky(c, {{0, Hex(0x061A2E)}, {0.6f, Hex(0x0F3550)}, {1, Hex(0x1E5466)}});
    ArtRandom rng(55);
    Stars(c, rng, 80, 420, Hex(0xFFFFFF));
    // Aurora curtains: soft wavy bands glowing brighter at their lower edge.
    const Color bands[3] = {Hex(0x38F5B0), Hex(0x52D8FF), Hex(0xB07BFF)};
    c.Save();
    c.SetBlend(Canvas2D::Blend::Add);
    for (int b = 0; b < 3; ++b) {
        Path2D curtain;
        const float y0 = 130 + b * 50.f, depth = 70.f - b * 12.f;
        auto wave = [&](float x) {
            return y0 + 28 * std::sin(x / 65.f + b * 1.3f) + 8 * std::sin(x / 23.f + b);
        };
        for (float x = kLeft - 10; x <= kRight + 10; x += 6) curtain.LineTo({x, wave(x) - depth});
        for (float x = kRight + 10; x >= kLeft - 10; x -= 6) curtain.LineTo({x, wave(x)});
        curtain.Close();
        c.FillSoft(curtain,
                   Paint2D::Vertical(y0 - depth - 30, bands[b].WithAlpha(0.f), y0 + 20,
                                     bands[b].WithAlpha(0.42f)),
                   5.f);
    }
    c.Restore();
    Moon(c, {285, 90}, 22, Hex(0xF4FFF8));
    FillRidge(c, Ridge(470, 26, 0.8f, 1.7f, 8, 2.4f), Hex(0x1C4A5E), Hex(0x143A4C), 440, 560);
    for (int i = -2; i < 11; ++i)
        PineTree(c, 10 + i * 44.f, 520 + ((i + 2) % 2) * 10.f, 1.1f + ((i + 3) % 3) * 0.2f,
                 Hex(0x0F2E3C));
    FillRidge(c, Ridge(545, 7, 1.5f, 0.4f), Hex(0x1A4152), Hex(0x0F2C3A), 530, 640);
    Ground(c, 590, Hex(0x17384A), Hex(0x0B2030), Hex(0x2F6B7E));
}

void Space(Canvas2D& c) {  // 6: deep space
    Sky(c, {{0, Hex(0x120A2E)}, {0.5f, Hex(0x25134F)}, {1, Hex(0x3A1A5E)}});
    // Nebula glows.
    c.Save();
    c.SetBlend(Canvas2D::Blend::Add);
    c.FillCircle(
        {80, 220}, 150,
        Paint2D::Radial({80, 220}, 150, {{0, Hex(0xFF4FD8, 0.28f)}, {1, Hex(0xFF4FD8, 0)}}));
    c.FillCircle(
        {300, 380}, 170,
        Paint2D::Radial({300, 380}, 170, {{0, Hex(0x3FA8FF, 0.25f)}, {1, Hex(0x3FA8FF, 0)}}));
    c.Restore();
    ArtRandom rng(66);
    Stars(c, rng, 140, 580, Hex(0xFFFFFF));
    // A ringed planet and a small moon: the ring's far half behind the planet, the near
    // half in front.
    const Vec2 pc{250, 150};
    auto ringHalf = [&](float fromDeg, float alpha, Color col) {
        Vec2 pts[49];
        for (int i = 0; i <= 48; ++i) {
            const float a = (fromDeg + 180.f * i / 48) * kPi / 180;
            pts[i] = pc + Vec2{78 * std::cos(a), 18 * std::sin(a)}.Rotated(-14.f);
        }
        c.Polyline(pts, 49, 6, col.WithAlpha(alpha));
    };
    ringHalf(180, 0.6f, Hex(0xFFD58A));
    c.FillCircle(
        pc, 46,
        Paint2D::Radial({pc.x - 16, pc.y - 18}, 70, {{0, Hex(0xFFB36B)}, {1, Hex(0xE0576B)}}));
    ringHalf(0, 1.f, Hex(0xFFE3A8));
    c.FillCircle({70, 90}, 16,
                 Paint2D::Radial({64, 84}, 22, {{0, Hex(0xD8F0FF)}, {1, Hex(0x7FA6D8)}}));
    // A bumpy moon surface as the ground.
    FillRidge(c, Ridge(555, 10, 1.3f, 0.9f, 4, 3.7f), Hex(0x6A4FA8), Hex(0x4A3680), 540, 640);
    for (int i = -1; i < 9; ++i)
        c.FillEllipse({30 + i * 52.f, 575 + ((i + 2) % 2) * 6.f}, 12, 4, Hex(0x3E2C70, 0.7f));
    Ground(c, 590, Hex(0x4C3886), Hex(0x2E2160), Hex(0x7F66C8));
}

}  // namespace

void AddBackgroundArt(ArtList& out) {
    using Draw = void (*)(Canvas2D&);
    static constexpr Draw kScenes[7] = {Meadow, NightCity, Canyon, Snow, Beach, Aurora, Space};
    engine::SpriteSettings sprite;
    sprite.pixelsPerUnit = kBackgroundPixelsPerUnit;
    for (int id = 0; id < 7; ++id) {
        out.push_back({"Images/Gameplay/Background/bg_" + std::to_string(id),
                       kBackgroundWidth,
                       kBackgroundHeight,
                       [id] {
                           Image img(kBackgroundWidth, kBackgroundHeight);
                           Canvas2D c(img);
                           c.Translate(kMargin, 0);
                           kScenes[id](c);
                           return img;
                       },
                       sprite,
                       {}});
    }
}

}  // namespace content::art
