// User-interface icons: white glyphs with a soft shadow (they sit on coloured buttons),
// plus a few coloured ones (coin, stars, check, cross, badge, tutorial hand).
#include <cmath>
#include <string>

#include "content/art/ArtEntry.h"
#include "content/art/ArtKit.h"
#include "content/art/ArtSizes.h"

namespace content::art {

namespace {

constexpr float kPi = 3.14159265f;
const Color kW{1, 1, 1, 1};
const Color kClear{0, 0, 0, 1};  // erasing paint (destination-out uses only alpha)

// Glyphs are drawn around the origin within about +-36 px.

void Gear(Canvas2D& c) {
    Path2D g;
    g.Gear({0, 0}, 37, 28, 8, 0.5f);
    g.Circle({0, 0}, 12).ReverseLast();
    c.Stroke(g, 3, kW);  // softens the teeth
    c.Fill(g, kW);
    c.SetBlend(Canvas2D::Blend::DestinationOut);
    c.FillCircle({0, 0}, 13.5f, kClear);
}

void Cart(Canvas2D& c) {
    Path2D basket;
    basket.MoveTo({-26, -16}).LineTo({32, -16}).LineTo({24, 10}).LineTo({-18, 10}).Close();
    c.Stroke(basket, 8, kW);
    c.Fill(basket, kW);
    const Vec2 handle[] = {{-40, -28}, {-30, -28}, {-18, 14}, {24, 14}};
    c.Polyline(handle, 4, 7, kW);
    c.FillCircle({-12, 26}, 7, kW);
    c.FillCircle({20, 26}, 7, kW);
    c.SetBlend(Canvas2D::Blend::DestinationOut);
    for (float x : {-12.f, 2.f, 16.f})
        c.Line({x, -10}, {x + (x > 0 ? -1.f : 1.f), 5}, 3.5f, kClear);
}

void Trophy(Canvas2D& c) {
    Path2D cup;
    cup.MoveTo({-24, -30})
        .LineTo({24, -30})
        .LineTo({22, -6})
        .QuadTo({18, 12}, {0, 14})
        .QuadTo({-18, 12}, {-22, -6})
        .Close();
    c.Fill(cup, kW);
    for (float side : {-1.f, 1.f}) {
        Path2D handle;
        handle.MoveTo({side * 22, -22})
            .QuadTo({side * 38, -24}, {side * 34, -8})
            .QuadTo({side * 30, 4}, {side * 16, 6});
        c.Stroke(handle, 6, kW);
    }
    c.FillRect(-5, 12, 10, 12, kW);
    c.FillRoundRect(-18, 22, 36, 10, 4, kW);
    c.FillRoundRect(-24, 30, 48, 8, 4, kW);
    c.SetBlend(Canvas2D::Blend::DestinationOut);
    Path2D star;
    star.Star({0, -12}, 10, 4.5f, 5, -90);
    c.Fill(star, kClear);
}

void Mission(Canvas2D& c) {  // clipboard with ticks
    c.FillRoundRect(-26, -30, 52, 66, 9, kW);
    c.FillRoundRect(-12, -38, 24, 14, 5, kW);
    c.SetBlend(Canvas2D::Blend::DestinationOut);
    c.FillRoundRect(-7, -34, 14, 5, 2.5f, kClear);
    for (int row = 0; row < 3; ++row) {
        const float y = -12 + row * 16.f;
        const Vec2 tick[] = {{-17, y}, {-13, y + 4}, {-6, y - 4}};
        c.Polyline(tick, 3, 3.5f, kClear);
        c.Line({0, y}, {16, y}, 4, kClear);
    }
}

void Calendar(Canvas2D& c) {
    c.FillRoundRect(-32, -24, 64, 58, 10, kW);
    c.SetBlend(Canvas2D::Blend::DestinationOut);
    c.FillRect(-32, -10, 64, 3, kClear);
    for (int row = 0; row < 2; ++row)
        for (int col = 0; col < 4; ++col)
            c.FillRoundRect(-25 + col * 13.f, -2 + row * 14.f, 9, 9, 2, kClear);
    c.SetBlend(Canvas2D::Blend::SourceOver);
    for (float x : {-16.f, 16.f}) c.FillRoundRect(x - 4, -34, 8, 18, 4, kW);
}

void Play(Canvas2D& c) {
    Path2D t;
    t.MoveTo({-18, -28}).LineTo({30, 0}).LineTo({-18, 28}).Close();
    c.Stroke(t, 12, kW);
    c.Fill(t, kW);
}

void Close(Canvas2D& c) {
    c.Line({-22, -22}, {22, 22}, 13, kW);
    c.Line({22, -22}, {-22, 22}, 13, kW);
}

void Speaker(Canvas2D& c) {
    Path2D p;
    p.MoveTo({-30, -10})
        .LineTo({-16, -10})
        .LineTo({2, -26})
        .LineTo({2, 26})
        .LineTo({-16, 10})
        .LineTo({-30, 10})
        .Close();
    c.Stroke(p, 5, kW);
    c.Fill(p, kW);
}

void SoundOn(Canvas2D& c) {
    Speaker(c);
    for (int k = 0; k < 2; ++k) {
        Path2D wave;
        const float r = 14.f + k * 12.f;
        wave.ArcTo({0, 0}, r, -45, 45);
        c.Stroke(wave, 6, kW);
    }
}

void OffMark(Canvas2D& c, Vec2 at, float size) {
    c.Line({at.x - size, at.y - size}, {at.x + size, at.y + size}, 7, kW);
    c.Line({at.x + size, at.y - size}, {at.x - size, at.y + size}, 7, kW);
}

void Slash(Canvas2D& c) {
    c.Save();
    c.SetBlend(Canvas2D::Blend::DestinationOut);
    c.Line({-30, -30}, {30, 30}, 16, kClear);
    c.Restore();
    c.Line({-30, -30}, {30, 30}, 7, kW);
}

void SoundOff(Canvas2D& c) {
    Speaker(c);
    OffMark(c, {22, 0}, 10);
}

void Note(Canvas2D& c) {
    c.FillEllipse({-16, 20}, 11, 8.5f, kW, -20);
    c.FillEllipse({18, 12}, 11, 8.5f, kW, -20);
    c.Line({-6, 18}, {-6, -26}, 6, kW);
    c.Line({28, 10}, {28, -34}, 6, kW);
    Path2D beam;
    const Vec2 pts[] = {{-9, -28}, {31, -37}, {31, -25}, {-9, -16}};
    beam.Polygon(pts, 4);
    c.Fill(beam, kW);
}

void MusicOn(Canvas2D& c) { Note(c); }
void MusicOff(Canvas2D& c) {
    Note(c);
    Slash(c);
}

void Phone(Canvas2D& c) {
    c.FillRoundRect(-14, -28, 28, 56, 7, kW);
    c.Save();
    c.SetBlend(Canvas2D::Blend::DestinationOut);
    c.FillRoundRect(-9, -21, 18, 36, 3, kClear);
    c.Restore();
    c.FillCircle({0, 21.5f}, 2.5f, kW);
}

void VibrateOn(Canvas2D& c) {
    Phone(c);
    for (float side : {-1.f, 1.f}) {
        const Vec2 zig[] = {
            {side * 22, -16}, {side * 28, -8}, {side * 22, 0}, {side * 28, 8}, {side * 22, 16}};
        c.Polyline(zig, 5, 4, kW);
        const Vec2 zig2[] = {{side * 34, -10}, {side * 39, -3}, {side * 34, 4}, {side * 39, 11}};
        c.Polyline(zig2, 4, 4, kW);
    }
}

void VibrateOff(Canvas2D& c) {
    Phone(c);
    Slash(c);
}

void Video(Canvas2D& c) {
    c.FillRoundRect(-34, -20, 48, 40, 9, kW);
    Path2D lens;
    lens.MoveTo({16, -4}).LineTo({34, -16}).LineTo({34, 16}).LineTo({16, 4}).Close();
    c.Stroke(lens, 5, kW);
    c.Fill(lens, kW);
    c.SetBlend(Canvas2D::Blend::DestinationOut);
    Path2D play;
    play.MoveTo({-16, -10}).LineTo({-2, 0}).LineTo({-16, 10}).Close();
    c.Stroke(play, 3, kClear);
    c.Fill(play, kClear);
}

void Lock(Canvas2D& c) {
    Path2D shackle;
    shackle.MoveTo({-16, -2}).LineTo({-16, -14}).ArcTo({0, -14}, 16, 180, 360).LineTo({16, -2});
    c.Stroke(shackle, 8, kW);
    c.FillRoundRect(-26, -4, 52, 40, 8, kW);
    c.SetBlend(Canvas2D::Blend::DestinationOut);
    c.FillCircle({0, 12}, 6, kClear);
    c.FillRoundRect(-2.5f, 12, 5, 13, 2, kClear);
}

void Arrow(Canvas2D& c, bool right) {
    if (!right) c.Scale(-1, 1);
    const Vec2 chevron[] = {{-10, -26}, {14, 0}, {-10, 26}};
    c.Polyline(chevron, 3, 15, kW);
}

void Gift(Canvas2D& c) {
    c.FillRoundRect(-28, -10, 56, 16, 4, kW);
    c.FillRoundRect(-24, 8, 48, 28, 4, kW);
    for (float side : {-1.f, 1.f}) {
        Path2D loop;
        loop.MoveTo({0, -10}).CubicTo({side * 8, -34}, {side * 30, -28}, {side * 18, -14}).Close();
        c.Stroke(loop, 6, kW);
    }
    c.SetBlend(Canvas2D::Blend::DestinationOut);
    c.FillRect(-5, -10, 10, 46, kClear);
    c.FillRect(-28, 6, 56, 2, kClear);
    c.SetBlend(Canvas2D::Blend::SourceOver);
    c.FillRect(-2.5f, -10, 5, 46, kW);
}

Path2D BoltPath() {
    Path2D p;
    const Vec2 pts[] = {{6, -36}, {-20, 4}, {-2, 4}, {-8, 36}, {20, -6}, {2, -6}, {10, -36}};
    p.Polygon(pts, 7);
    return p;
}

void Bolt(Canvas2D& c) {
    const Path2D p = BoltPath();
    c.Stroke(p, 5, kW);
    c.Fill(p, kW);
}

Path2D FlamePath() {
    Path2D p;
    p.MoveTo({0, 36})
        .CubicTo({-26, 36}, {-30, 10}, {-18, -8})
        .QuadTo({-16, 4}, {-8, 6})
        .QuadTo({-14, -18}, {4, -38})
        .QuadTo({2, -18}, {14, -8})
        .QuadTo({18, -14}, {18, -22})
        .CubicTo({32, -4}, {28, 36}, {0, 36})
        .Close();
    return p;
}

void Power(Canvas2D& c) {
    c.Fill(FlamePath(), kW);
    c.SetBlend(Canvas2D::Blend::DestinationOut);
    Path2D inner;
    inner.MoveTo({0, 30})
        .CubicTo({-12, 30}, {-14, 16}, {-6, 6})
        .CubicTo({-2, 14}, {4, 12}, {4, 2})
        .CubicTo({14, 12}, {12, 30}, {0, 30})
        .Close();
    c.Fill(inner, kClear);
}

void Skull(Canvas2D& c) {
    c.FillCircle({0, -6}, 28, kW);
    c.FillRoundRect(-16, 10, 32, 22, 6, kW);
    c.SetBlend(Canvas2D::Blend::DestinationOut);
    c.FillEllipse({-11, -4}, 8, 9, kClear);
    c.FillEllipse({11, -4}, 8, 9, kClear);
    Path2D nose;
    nose.MoveTo({0, 6}).LineTo({4, 13}).LineTo({-4, 13}).Close();
    c.Fill(nose, kClear);
    for (float x : {-8.f, 0.f, 8.f}) c.FillRect(x - 1.5f, 22, 3, 10, kClear);
}

void Flag(Canvas2D& c) {
    c.Line({-22, -32}, {-22, 36}, 7, kW);
    Path2D f;
    f.MoveTo({-20, -32})
        .QuadTo({0, -40}, {12, -32})
        .QuadTo({22, -26}, {32, -30})
        .LineTo({32, 2})
        .QuadTo({22, 6}, {12, 0})
        .QuadTo({0, -8}, {-20, 0})
        .Close();
    c.Fill(f, kW);
}

void Home(Canvas2D& c) {
    Path2D roof;
    roof.MoveTo({-34, -2}).LineTo({0, -32}).LineTo({34, -2});
    c.Stroke(roof, 9, kW);
    c.FillRoundRect(-22, -6, 44, 38, 5, kW);
    c.SetBlend(Canvas2D::Blend::DestinationOut);
    c.FillRoundRect(-7, 12, 14, 20, 3, kClear);
}

void Retry(Canvas2D& c) {
    Path2D arc;
    arc.ArcTo({0, 2}, 24, -60, 220);
    c.Stroke(arc, 9, kW);
    Path2D head;
    const float a = -60.f * kPi / 180.f;
    const Vec2 tip{24 * std::cos(a), 2 + 24 * std::sin(a)};
    head.MoveTo(tip + Vec2{-14, -6}).LineTo(tip + Vec2{10, -4}).LineTo(tip + Vec2{2, 16}).Close();
    c.Stroke(head, 4, kW);
    c.Fill(head, kW);
}

void Plus(Canvas2D& c) {
    c.Line({0, -26}, {0, 26}, 14, kW);
    c.Line({-26, 0}, {26, 0}, 14, kW);
}

void StarGlyph(Canvas2D& c) {
    Path2D s;
    s.Star({0, 3}, 36, 16, 5, -90);
    c.Stroke(s, 6, kW);
    c.Fill(s, kW);
}

// ---- coloured icons ----

void CoinIcon(Canvas2D& c, float r) {
    c.FillCircle({0, 2}, r, Hex(0xB86E0C));
    c.FillCircle({0, 0}, r, Hex(0xD98A10));
    c.FillCircle({0, 0}, r - 3.5f, Paint2D::Vertical(-r, Hex(0xFFEB7A), r, Hex(0xF5A81C)));
    c.Ring({0, 0}, r * 0.72f, 3, Hex(0xE8991A));
    Path2D s;
    s.Star({0, 1.5f}, r * 0.45f, r * 0.21f, 5, -90);
    c.Fill(s, Hex(0xE08E14));
    s.Clear();
    s.Star({0, 0}, r * 0.45f, r * 0.21f, 5, -90);
    c.Fill(s, Hex(0xFFF6B8));
    GlossHighlight(c, {-r * 0.2f, -r * 0.5f}, r * 0.55f, r * 0.28f, 0.6f);
}

void GoldStar(Canvas2D& c, bool filled) {
    Path2D s;
    s.Star({0, 4}, 42, 19, 5, -90);
    if (!filled) {
        c.Stroke(s, 10, Hex(0x2E3F7A, 0.55f));
        c.Fill(s, Hex(0x9AA8C8));
        c.Save();
        c.Translate(0, 3);
        c.Scale(0.78f);
        Path2D in;
        in.Star({0, 4}, 42, 19, 5, -90);
        c.Fill(in, Hex(0x7F8DB0));
        c.Restore();
        return;
    }
    c.FillSoft(s, Color(0.3f, 0.15f, 0, 0.35f), 2.5f, {0, 3});
    c.Stroke(s, 10, Hex(0xB8620A));
    c.Fill(s, Paint2D::Vertical(-40, Hex(0xFFF27A), 40, Hex(0xFFB21C)));
    c.Save();
    c.SetBlend(Canvas2D::Blend::SourceAtop);
    c.FillRect(-60, -60, 120, 52, Color(1, 1, 1, 0.22f));
    c.Restore();
    c.FillEllipse({-12, -10}, 6, 10, Color(1, 1, 1, 0.7f), 30.f);
}

void Badge(Canvas2D& c, Color color, bool exclamation) {
    c.FillCircle({0, 0}, 44, Darker(color, 0.35f));
    c.FillCircle({0, -2}, 41, Paint2D::Vertical(-42, Lighter(color, 0.25f), 40, color));
    GlossHighlight(c, {0, -22}, 26, 12, 0.35f);
    if (exclamation) {
        c.FillRoundRect(-6.5f, -28, 13, 36, 6.5f, kW);
        c.FillCircle({0, 22}, 7, kW);
    }
}

void CheckBadge(Canvas2D& c) {
    Badge(c, Hex(0x3CC24A), false);
    const Vec2 tick[] = {{-20, 0}, {-6, 14}, {20, -14}};
    c.Polyline(tick, 3, 13, kW);
}

void RedCross(Canvas2D& c) {  // the "off" cross laid over a setting's icon
    c.Line({-30, -30}, {30, 30}, 22, Hex(0xFFFFFF));
    c.Line({30, -30}, {-30, 30}, 22, Hex(0xFFFFFF));
    c.Line({-30, -30}, {30, 30}, 13, Hex(0xF03A3A));
    c.Line({30, -30}, {-30, 30}, 13, Hex(0xF03A3A));
}

// The tutorial hand: a white glove pointing up with its index finger, dark outline.
void Hand(Canvas2D& c) {
    Path2D h;
    h.MoveTo({-6, -40})
        .QuadTo({-6, -46}, {0, -46})
        .QuadTo({6, -46}, {6, -40})
        .LineTo({6, -12})
        .QuadTo({8, -18}, {14, -18})
        .QuadTo({20, -18}, {20, -10})
        .QuadTo({22, -14}, {27, -13})
        .QuadTo({32, -12}, {32, -4})
        .QuadTo({34, -7}, {38, -5})
        .QuadTo({42, -3}, {41, 4})
        .LineTo({38, 22})
        .QuadTo({34, 40}, {14, 42})
        .LineTo({-4, 42})
        .QuadTo({-16, 40}, {-22, 28})
        .LineTo({-34, 6})
        .QuadTo({-37, 0}, {-32, -3})
        .QuadTo({-27, -6}, {-22, 0})
        .LineTo({-6, 14})
        .Close();
    c.FillSoft(h, Color(0.05f, 0.1f, 0.3f, 0.35f), 3.f, {2, 4});
    OutlinedFill(c, h, Paint2D::Vertical(-46, Hex(0xFFFFFF), 42, Hex(0xE6ECF6)), Hex(0x2B3A67),
                 3.5f);
    // Knuckle creases.
    c.Line({6, -4}, {6, 8}, 2.5f, Hex(0xB8C4D8));
    c.Line({20, -2}, {20, 8}, 2.5f, Hex(0xB8C4D8));
    c.Line({32, 4}, {32, 12}, 2.5f, Hex(0xB8C4D8));
    // Cuff.
    c.FillRoundRect(-6, 34, 36, 10, 4, Hex(0x4AA8FF));
}

void AddIcon(ArtList& out, const std::string& name, void (*glyph)(Canvas2D&)) {
    out.push_back({"Images/UI/icon_" + name,
                   kIconSize,
                   kIconSize,
                   [glyph] {
                       Image img(kIconSize, kIconSize);
                       WhiteGlyph(img, [glyph](Canvas2D& c) {
                           c.Translate(kIconSize * 0.5f, kIconSize * 0.5f);
                           glyph(c);
                       });
                       return img;
                   },
                   {},
                   {}});
}

void AddColoured(ArtList& out, const std::string& name, int size,
                 std::function<void(Canvas2D&)> draw) {
    out.push_back({"Images/UI/" + name,
                   size,
                   size,
                   [size, draw] { return Centered(size, size, draw); },
                   {},
                   {}});
}

}  // namespace

void AddIconArt(ArtList& out) {
    AddIcon(out, "settings", Gear);
    AddIcon(out, "shop", Cart);
    AddIcon(out, "leaderboard", Trophy);
    AddIcon(out, "mission", Mission);
    AddIcon(out, "calendar", Calendar);
    AddIcon(out, "play", Play);
    AddIcon(out, "close", Close);
    AddIcon(out, "sound_on", SoundOn);
    AddIcon(out, "sound_off", SoundOff);
    AddIcon(out, "music_on", MusicOn);
    AddIcon(out, "music_off", MusicOff);
    AddIcon(out, "vibrate_on", VibrateOn);
    AddIcon(out, "vibrate_off", VibrateOff);
    AddIcon(out, "video", Video);
    AddIcon(out, "lock", Lock);
    AddIcon(out, "arrow_left", [](Canvas2D& c) { Arrow(c, false); });
    AddIcon(out, "arrow_right", [](Canvas2D& c) { Arrow(c, true); });
    AddIcon(out, "gift", Gift);
    AddIcon(out, "speed", Bolt);
    AddIcon(out, "power", Power);
    AddIcon(out, "survival", Skull);
    AddIcon(out, "level", Flag);
    AddIcon(out, "home", Home);
    AddIcon(out, "retry", Retry);
    AddIcon(out, "plus", Plus);
    AddIcon(out, "star", StarGlyph);

    AddColoured(out, "coin", 72, [](Canvas2D& c) { CoinIcon(c, 33); });
    AddColoured(out, "star", kIconSize, [](Canvas2D& c) { GoldStar(c, true); });
    AddColoured(out, "star_empty", kIconSize, [](Canvas2D& c) { GoldStar(c, false); });
    AddColoured(out, "check", kIconSize, CheckBadge);
    AddColoured(out, "cross", kIconSize, RedCross);
    AddColoured(out, "badge", 48, [](Canvas2D& c) {
        c.Scale(0.5f);
        Badge(c, Hex(0xFF3A4A), true);
    });
    AddColoured(out, "hand", kIconSize, Hand);
}

}  // namespace content::art
