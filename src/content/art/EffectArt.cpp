// Small effect sprites, white so that effects tint them (sparks, rings, stars, confetti,
// droplets, dust, streaks, flashes, snow), and the six frames of the explosion sheet.
#include <cmath>
#include <string>

#include "content/art/ArtEntry.h"
#include "content/art/ArtKit.h"

namespace content::art {

namespace {

constexpr float kPi = 3.14159265f;
const Color kWhite{1, 1, 1, 1};

void Spark(Canvas2D& c) {  // 32
    c.FillCircle({0, 0}, 15, Paint2D::Radial({0, 0}, 15, {{0, Grey(1, 0.8f)}, {1, Grey(1, 0)}}));
    Path2D p;
    p.Star({0, 0}, 15, 2.6f, 4, -90);
    c.Fill(p, kWhite);
}

void Ring(Canvas2D& c) {  // 128
    c.Ring({0, 0}, 56, 10, kWhite);
    c.Ring({0, 0}, 56, 16, Grey(1, 0.25f));
}

void Star(Canvas2D& c) {  // 64
    Path2D p;
    p.Star({0, 2}, 29, 13, 5, -90);
    c.Stroke(p, 4, kWhite);  // rounds the tips
    c.Fill(p, kWhite);
}

void Circle(Canvas2D& c, float r) { c.FillCircle({0, 0}, r, kWhite); }

void Droplet(Canvas2D& c) {  // 32 x 40, tip up
    Path2D p;
    p.MoveTo({0, -18})
        .CubicTo({4, -8}, {12, 0}, {12, 7})
        .CubicTo({12, 14}, {6, 18}, {0, 18})
        .CubicTo({-6, 18}, {-12, 14}, {-12, 7})
        .CubicTo({-12, 0}, {-4, -8}, {0, -18})
        .Close();
    c.Fill(p, Paint2D::Radial({-3, 4}, 18, {{0, Grey(1.f)}, {1, Grey(0.82f)}}));
    c.FillEllipse({-4, 5}, 2.5f, 4, Grey(1.f, 0.9f), 20.f);
}

void Dust(Canvas2D& c) {  // 64 soft puff
    c.FillCircle(
        {0, 0}, 31,
        Paint2D::Radial({0, 0}, 31, {{0, Grey(1, 0.9f)}, {0.5f, Grey(1, 0.55f)}, {1, Grey(1, 0)}}));
}

void Streak(Canvas2D& c) {  // 16 x 64: a burst streak flies along its own -y axis (down the
                            // picture), bright end first
    Path2D p;
    p.MoveTo({0, -30}).QuadTo({5, 0}, {0, 30}).QuadTo({-5, 0}, {0, -30}).Close();
    c.Fill(p, Paint2D::Vertical(-30, Grey(1, 0.15f), 30, Grey(1, 1)));
}

void Flash(Canvas2D& c) {  // 128 radial flash with soft rays
    c.FillCircle(
        {0, 0}, 63,
        Paint2D::Radial(
            {0, 0}, 63,
            {{0, Grey(1, 1)}, {0.2f, Grey(1, 0.8f)}, {0.5f, Grey(1, 0.25f)}, {1, Grey(1, 0)}}));
    c.Save();
    c.SetOpacity(0.6f);
    Path2D rays;
    rays.Star({0, 0}, 62, 6, 8, -90);
    c.FillSoft(rays, Grey(1, 0.8f), 2.f);
    c.Restore();
}

void Snowflake(Canvas2D& c) {  // 32
    for (int k = 0; k < 6; ++k) {
        const float a = k * kPi / 3.f;
        const Vec2 d{std::cos(a), std::sin(a)};
        const Vec2 n{-d.y, d.x};
        c.Line({0, 0}, d * 13.f, 2.6f, kWhite);
        c.Line(d * 8.f, d * 8.f + (d + n) * 3.5f, 2.f, kWhite);
        c.Line(d * 8.f, d * 8.f + (d - n) * 3.5f, 2.f, kWhite);
    }
    c.FillCircle({0, 0}, 3, kWhite);
}

void Confetti(Canvas2D& c) { c.FillRoundRect(-6, -10, 12, 20, 3, kWhite); }
void Square(Canvas2D& c) { c.FillRoundRect(-14, -14, 28, 28, 6, kWhite); }

// Explosion sheet frame f of 6: a flash, a growing fireball, then breaking smoke.
void Explosion(Canvas2D& c, int f) {
    const float t = f / 5.f;
    ArtRandom rng(77);
    if (f == 0) {
        c.FillCircle({0, 0}, 40,
                     Paint2D::Radial(
                         {0, 0}, 40,
                         {{0, Hex(0xFFFFFF)}, {0.4f, Hex(0xFFF3B0, 0.9f)}, {1, Hex(0xFFB040, 0)}}));
        Path2D rays;
        rays.Star({0, 0}, 56, 10, 8, -90);
        c.Fill(rays, Hex(0xFFF6C0, 0.8f));
        return;
    }
    const float grow = 28.f + 30.f * std::sqrt(t);
    const float fade = f >= 4 ? (f == 4 ? 0.75f : 0.45f) : 1.f;
    // Smoke puffs around the outside, darker and larger as the blast ages.
    const Color smoke = Mix(Hex(0x9A8A88), Hex(0x5A5258), t);
    for (int k = 0; k < 7; ++k) {
        const float a = rng.Float(0, 2 * kPi);
        const float d = grow * rng.Float(0.35f, 0.7f);
        const float r = grow * rng.Float(0.35f, 0.5f) * (0.7f + t * 0.5f);
        c.FillCircle({d * std::cos(a), d * std::sin(a) - t * 10.f}, r,
                     smoke.WithAlpha((f >= 3 ? 0.85f : 0.5f) * fade));
    }
    if (f <= 3) {
        // Fireball: orange body, yellow core, white heart shrinking over time.
        Path2D ball;
        for (int k = 0; k < 7; ++k) {
            const float a = k * 2 * kPi / 7 + 0.4f;
            ball.Circle({grow * 0.35f * std::cos(a), grow * 0.35f * std::sin(a)},
                        grow * 0.45f * (1.f - t * 0.3f));
        }
        ball.Circle({0, 0}, grow * 0.55f);
        const float heat = 1.f - t;
        c.Fill(ball, Paint2D::Radial({0, 0}, grow * 0.9f,
                                     {{0, Mix(Hex(0xFFB040), Hex(0xFFFFFF), heat)},
                                      {0.45f, Hex(0xFFC040)},
                                      {1, Hex(0xFF5A1A)}}));
        c.FillCircle({0, 0}, grow * 0.3f * heat, Hex(0xFFFBE0, 0.9f));
    }
    // Flying embers.
    for (int k = 0; k < 8; ++k) {
        const float a = k * 2 * kPi / 8 + rng.Float(-0.2f, 0.2f);
        const float d = grow * (0.8f + t * 0.2f);
        c.FillCircle({d * std::cos(a), d * std::sin(a)}, 3.5f * (1.f - t * 0.6f),
                     Hex(0xFFD060, fade));
    }
}

// `pixelsPerUnit` below 100 draws the picture larger in the world (droplets, puffs and streaks
// are scaled far down by their effects).
void Add(ArtList& out, const std::string& name, int w, int h, std::function<void(Canvas2D&)> draw,
         float pixelsPerUnit = 100.f) {
    engine::SpriteSettings settings;
    settings.pixelsPerUnit = pixelsPerUnit;
    out.push_back({"Images/Effect/" + name,
                   w,
                   h,
                   [w, h, draw] { return Centered(w, h, draw); },
                   settings,
                   {}});
}

}  // namespace

void AddEffectArt(ArtList& out) {
    Add(out, "spark", 32, 32, Spark);
    Add(out, "ring", 128, 128, Ring);
    Add(out, "star", 64, 64, Star);
    Add(out, "circle", 64, 64, [](Canvas2D& c) { Circle(c, 31); });
    Add(out, "circle_small", 16, 16, [](Canvas2D& c) { Circle(c, 7.5f); });
    Add(out, "square", 32, 32, Square);
    Add(out, "confetti", 16, 24, Confetti);
    Add(out, "droplet", 32, 40, Droplet, 45.f);
    Add(out, "dust", 64, 64, Dust, 50.f);
    Add(out, "streak", 16, 64, Streak, 70.f);
    Add(out, "flash", 128, 128, Flash);
    Add(out, "snowflake", 32, 32, Snowflake);
    for (int f = 0; f < 6; ++f)
        Add(out, "explosion_" + std::to_string(f), 128, 128, [f](Canvas2D& c) { Explosion(c, f); });
}

}  // namespace content::art
