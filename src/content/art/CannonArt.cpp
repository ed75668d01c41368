// The ten cannons' part pictures (see CannonArt.h for how they fit together) and an
// assembled preview of each. Cannons differ in colours, body shape, barrels and trim.
#include "content/art/CannonArt.h"

#include <cmath>
#include <string>

#include "content/art/ArtCatalog.h"
#include "content/art/ArtKit.h"

namespace content::art {

namespace {

using R = CannonRig;

enum class BodyShape { Dome, Box, Hex, Round, Crown };
enum class BarrelShape { Classic, Mortar, Slim, Gatling, Heavy };
enum class Emblem { Star, Bolt, Ring, Heart, Diamond, Flame };

struct CannonStyle {
    Color main;    // body colour
    Color accent;  // trim, emblem, rims
    Color metal;   // barrels and carriage
    BodyShape body;
    BarrelShape barrel;
    Emblem emblem;
    bool stripes;  // hazard or racing stripes on the body
};

const CannonStyle kStyles[10] = {
    {Hex(0x5CCF4E), Hex(0xFFD23F), Hex(0x8A96A8), BodyShape::Dome, BarrelShape::Classic,
     Emblem::Star, false},
    {Hex(0x3EA2FF), Hex(0xFFFFFF), Hex(0x7F8CA3), BodyShape::Dome, BarrelShape::Classic,
     Emblem::Ring, false},
    {Hex(0xFF9A2E), Hex(0xFFE04A), Hex(0x9AA0AA), BodyShape::Box, BarrelShape::Mortar,
     Emblem::Flame, false},
    {Hex(0xA66BFF), Hex(0x7FF0FF), Hex(0x8690B0), BodyShape::Hex, BarrelShape::Classic,
     Emblem::Diamond, false},
    {Hex(0xFF5252), Hex(0xFFFFFF), Hex(0x8C94A6), BodyShape::Dome, BarrelShape::Classic,
     Emblem::Star, true},
    {Hex(0x20D2C2), Hex(0xB9FFF6), Hex(0x7C8FA0), BodyShape::Round, BarrelShape::Slim, Emblem::Ring,
     false},
    {Hex(0xFFCF33), Hex(0x3A3A46), Hex(0x8A909C), BodyShape::Box, BarrelShape::Classic,
     Emblem::Bolt, true},
    {Hex(0xFF63B8), Hex(0xFFE3F4), Hex(0x9A8AB0), BodyShape::Round, BarrelShape::Classic,
     Emblem::Heart, false},
    {Hex(0x4E6496), Hex(0xFFC940), Hex(0x9AA6BE), BodyShape::Box, BarrelShape::Gatling,
     Emblem::Bolt, false},
    {Hex(0x35304A), Hex(0xFFC940), Hex(0x6E6A86), BodyShape::Crown, BarrelShape::Heavy,
     Emblem::Diamond, false},
};

Color Ink(Color c) { return Darker(c, 0.58f); }

// Left-to-right shading of a cylinder.
Paint2D Cylinder(float x0, float x1, Color c) {
    return Paint2D::Linear(
        {x0, 0}, {x1, 0},
        {{0, Darker(c, 0.2f)}, {0.3f, Lighter(c, 0.35f)}, {0.55f, c}, {1, Darker(c, 0.3f)}});
}

void EmblemShape(Canvas2D& c, Emblem e, Vec2 at, float r, Color color, Color ink) {
    Path2D p;
    switch (e) {
        case Emblem::Star:
            p.Star(at, r, r * 0.45f, 5, -90);
            break;
        case Emblem::Ring:
            p.Circle(at, r).Circle(at, r * 0.55f).ReverseLast();
            break;
        case Emblem::Diamond: {
            const Vec2 pts[] = {{at.x, at.y - r},
                                {at.x + r * 0.75f, at.y},
                                {at.x, at.y + r},
                                {at.x - r * 0.75f, at.y}};
            p.Polygon(pts, 4);
            break;
        }
        case Emblem::Bolt: {
            const Vec2 pts[] = {
                {at.x + r * 0.2f, at.y - r},          {at.x - r * 0.6f, at.y + r * 0.15f},
                {at.x - r * 0.05f, at.y + r * 0.15f}, {at.x - r * 0.25f, at.y + r},
                {at.x + r * 0.6f, at.y - r * 0.2f},   {at.x + r * 0.05f, at.y - r * 0.2f}};
            p.Polygon(pts, 6);
            break;
        }
        case Emblem::Heart: {
            p.MoveTo({at.x, at.y + r * 0.85f})
                .CubicTo({at.x - r * 1.3f, at.y - r * 0.1f}, {at.x - r * 0.7f, at.y - r * 1.1f},
                         {at.x, at.y - r * 0.45f})
                .CubicTo({at.x + r * 0.7f, at.y - r * 1.1f}, {at.x + r * 1.3f, at.y - r * 0.1f},
                         {at.x, at.y + r * 0.85f})
                .Close();
            break;
        }
        case Emblem::Flame: {
            // A flame with a tall middle tongue and two side tongues.
            p.MoveTo({at.x, at.y + r})
                .CubicTo({at.x - r * 0.9f, at.y + r}, {at.x - r, at.y + r * 0.1f},
                         {at.x - r * 0.55f, at.y - r * 0.35f})
                .QuadTo({at.x - r * 0.45f, at.y}, {at.x - r * 0.2f, at.y + r * 0.05f})
                .QuadTo({at.x - r * 0.35f, at.y - r * 0.6f}, {at.x + r * 0.05f, at.y - r})
                .QuadTo({at.x + r * 0.05f, at.y - r * 0.45f}, {at.x + r * 0.35f, at.y - r * 0.2f})
                .QuadTo({at.x + r * 0.5f, at.y - r * 0.45f}, {at.x + r * 0.6f, at.y - r * 0.55f})
                .CubicTo({at.x + r, at.y - r * 0.1f}, {at.x + r * 0.9f, at.y + r}, {at.x, at.y + r})
                .Close();
            OutlinedFill(c, p, color, ink, 2.f);
            Path2D inner;
            inner.MoveTo({at.x, at.y + r * 0.8f})
                .CubicTo({at.x - r * 0.5f, at.y + r * 0.8f}, {at.x - r * 0.45f, at.y + r * 0.2f},
                         {at.x - r * 0.05f, at.y - r * 0.2f})
                .CubicTo({at.x + r * 0.1f, at.y + r * 0.1f}, {at.x + r * 0.5f, at.y + r * 0.3f},
                         {at.x, at.y + r * 0.8f})
                .Close();
            c.Fill(inner, Hex(0xFF6A2A));
            return;
        }
    }
    OutlinedFill(c, p, color, ink, 2.f);
}

// ---- parts (each drawn centred on the canvas origin, y down) ----

void Wheel(Canvas2D& c, const CannonStyle& s) {
    const float r = R::kWheelSize * 0.5f - 2.f;
    c.FillCircle({0, 0}, r + 0.f, Hex(0x23252E));
    c.FillCircle({0, 0}, r - 2.f,
                 Paint2D::Radial({-4, -6}, r * 1.3f, {{0, Hex(0x5A5F70)}, {1, Hex(0x33364A)}}));
    // Tread marks around the tyre, so a turning wheel shows its rotation.
    for (int k = 0; k < 12; ++k) {
        const float a = k * 30.f * 0.0174533f;
        const Vec2 d{std::cos(a), std::sin(a)};
        c.Line(d * (r - 6.f), d * (r - 2.5f), 3.f, Hex(0x262833));
    }
    const Color rim = s.accent;
    c.FillCircle({0, 0}, r * 0.62f, Ink(rim));
    c.FillCircle(
        {0, 0}, r * 0.62f - 2.f,
        Paint2D::Radial({-3, -4}, r * 0.7f, {{0, Lighter(rim, 0.4f)}, {1, Darker(rim, 0.15f)}}));
    for (int k = 0; k < 5; ++k) {
        const float a = (k * 72.f - 90.f) * 0.0174533f;
        const Vec2 d{std::cos(a), std::sin(a)};
        c.Line(d * 4.f, d * (r * 0.55f), 4.f, Darker(rim, 0.35f));
    }
    c.FillCircle({0, 0}, 6.f, Ink(rim));
    c.FillCircle({0, 0}, 4.f, Lighter(s.metal, 0.4f));
    GlossHighlight(c, {-2, -r * 0.55f}, r * 0.6f, r * 0.25f, 0.35f);
}

void Base(Canvas2D& c, const CannonStyle& s) {
    const Color body = Mix(s.metal, s.main, 0.25f);
    const Color ink = Ink(body);
    Path2D carriage;
    const float w = R::kBaseWidth * 0.5f - 4.f, h = R::kBaseHeight * 0.5f - 4.f;
    carriage.MoveTo({-w + 14, -h})
        .LineTo({w - 14, -h})
        .QuadTo({w - 6, -h}, {w - 4, -h + 8})
        .LineTo({w, h - 10})
        .QuadTo({w + 1, h}, {w - 10, h})
        .LineTo({-w + 10, h})
        .QuadTo({-w - 1, h}, {-w, h - 10})
        .LineTo({-w + 4, -h + 8})
        .QuadTo({-w + 6, -h}, {-w + 14, -h})
        .Close();
    OutlinedFill(c, carriage, Paint2D::Vertical(-h, Lighter(body, 0.25f), h, Darker(body, 0.15f)),
                 ink, 2.5f);
    // Trim band and bolts.
    c.FillRoundRect(-w + 8, -3, 2 * w - 16, 8, 4, s.accent);
    c.FillRoundRect(-w + 8, -3, 2 * w - 16, 3, 1.5f, Lighter(s.accent, 0.4f));
    for (float x : {-w + 18, -w * 0.35f, w * 0.35f, w - 18}) {
        c.FillCircle({x, -h + 8}, 3.2f, ink);
        c.FillCircle({x - 0.6f, -h + 7.4f}, 2.f, Lighter(body, 0.5f));
    }
    GlossHighlight(c, {0, -h + 6}, w * 0.8f, 5, 0.35f);
}

void AddBodyPath(Path2D& p, BodyShape shape) {
    switch (shape) {
        case BodyShape::Dome:
        case BodyShape::Crown:
            p.MoveTo({-54, 40})
                .LineTo({-54, 4})
                .ArcTo({0, 4}, 54, 180, 360)
                .LineTo({54, 40})
                .QuadTo({54, 48}, {46, 48})
                .LineTo({-46, 48})
                .QuadTo({-54, 48}, {-54, 40})
                .Close();
            break;
        case BodyShape::Box:
            p.RoundRect(-58, -36, 116, 84, 18);
            break;
        case BodyShape::Hex: {
            const Vec2 pts[] = {{-30, -46}, {30, -46}, {58, -4}, {52, 48}, {-52, 48}, {-58, -4}};
            p.Polygon(pts, 6);
            break;
        }
        case BodyShape::Round:
            p.Circle({0, -2}, 50).RoundRect(-46, 10, 92, 38, 12);
            break;
    }
}

// The body is drawn on a picture of its own size (stripes use a same-size layer).
void Body(Canvas2D& c, const CannonStyle& s) {
    Path2D shape;
    AddBodyPath(shape, s.body);
    const Color ink = Ink(s.main);
    const Paint2D face = Paint2D::Radial(
        {-18, -24}, 90, {{0, Lighter(s.main, 0.35f)}, {0.6f, s.main}, {1, Darker(s.main, 0.2f)}});
    if (s.body == BodyShape::Hex) {
        // Rounded corners: the face grows by a round stroke, the outline by a wider one.
        c.Stroke(shape, 10.f, ink);
        c.Stroke(shape, 5.f, face);
        c.Fill(shape, face);
    } else {
        OutlinedFill(c, shape, face, ink, 2.5f);
    }
    if (s.stripes) {
        // Diagonal stripes, then everything outside the body erased, then laid on top.
        Image layer(c.Width(), c.Height());
        Canvas2D lc(layer);
        lc.Translate(c.Width() * 0.5f, c.Height() * 0.5f);
        for (int k = -4; k <= 4; ++k) {
            const float x = k * 30.f;
            const Vec2 pts[] = {{x - 8, 60}, {x + 6, 60}, {x + 36, -60}, {x + 22, -60}};
            lc.Fill(Path2D().Polygon(pts, 4), s.accent.WithAlpha(0.85f));
        }
        Path2D outside;
        outside.Rect(-80, -70, 160, 140);
        AddBodyPath(outside, s.body);
        lc.SetBlend(Canvas2D::Blend::DestinationOut);
        lc.Fill(outside, Color(0, 0, 0, 1), FillRule::EvenOdd);
        Canvas2D(c.Target()).DrawImage(layer, 0, 0);
    }
    // The port the barrel comes out of.
    const float portY =
        s.body == BodyShape::Box ? -36.f : (s.body == BodyShape::Hex ? -46.f : -50.f);
    c.FillEllipse({0, portY + 6}, 22, 7, Darker(s.main, 0.45f));
    c.FillEllipse({0, portY + 5}, 18, 4.5f, Darker(s.main, 0.7f));
    // A white emblem takes the body's ink, a coloured one its own.
    const bool whiteAccent = s.accent.r + s.accent.g + s.accent.b > 2.6f;
    EmblemShape(c, s.emblem, {0, 12}, 17, s.accent, Ink(whiteAccent ? s.main : s.accent));
    GlossHighlight(c, {-20, -20}, 22, 11, 0.55f);
    // Rivets along the lower edge.
    for (float x : {-40.f, -20.f, 20.f, 40.f}) {
        c.FillCircle({x, 40}, 3.f, ink);
        c.FillCircle({x - 0.6f, 39.4f}, 1.8f, Lighter(s.main, 0.45f));
    }
    if (s.body == BodyShape::Crown) {
        Path2D crown;
        const Vec2 pts[] = {{-30, -36}, {-34, -54}, {-16, -42}, {0, -56},
                            {16, -42},  {34, -54},  {30, -36}};
        crown.Polygon(pts, 7);
        OutlinedFill(c, crown, Paint2D::Vertical(-56, Hex(0xFFF0A0), -36, Hex(0xF0A820)),
                     Hex(0x8A5A08), 2.f);
        c.FillCircle({0, -44}, 4, Hex(0xFF3A5A));
    }
}

void Tube(Canvas2D& c, float cx, float w, float top, float bottom, const CannonStyle& s,
          bool rings) {
    const Color ink = Ink(s.metal);
    Path2D tube;
    tube.RoundRect(cx - w * 0.5f, top, w, bottom - top, 3);
    OutlinedFill(c, tube, Cylinder(cx - w * 0.5f, cx + w * 0.5f, s.metal), ink, 2.f);
    // Muzzle lip.
    Path2D lip;
    lip.RoundRect(cx - w * 0.5f - 4, top - 2, w + 8, 12, 4);
    OutlinedFill(c, lip, Cylinder(cx - w * 0.5f - 4, cx + w * 0.5f + 4, s.accent), Ink(s.accent),
                 2.f);
    c.FillRoundRect(cx - w * 0.5f - 1, top + 1, w + 2, 3, 1.5f, Darker(s.metal, 0.55f));
    // Bands.
    const int bands = rings ? 3 : 1;
    for (int b = 0; b < bands; ++b) {
        const float y = top + 26 + b * 18.f;
        Path2D band;
        band.RoundRect(cx - w * 0.5f - 2, y, w + 4, 7, 3);
        OutlinedFill(c, band,
                     Cylinder(cx - w * 0.5f - 2, cx + w * 0.5f + 2, rings ? s.accent : s.main),
                     Ink(s.main), 1.5f);
    }
}

void Barrel(Canvas2D& c, const CannonStyle& s, int count) {
    const float top = -58.f, bottom = 60.f;
    switch (s.barrel) {
        case BarrelShape::Mortar: {
            // One short, wide barrel flaring at the mouth.
            Path2D m;
            m.MoveTo({-18, bottom})
                .LineTo({-18, -14})
                .LineTo({-28, -40})
                .LineTo({28, -40})
                .LineTo({18, -14})
                .LineTo({18, bottom})
                .Close();
            OutlinedFill(c, m, Cylinder(-28, 28, s.metal), Ink(s.metal), 2.5f);
            Path2D lip;
            lip.RoundRect(-32, -48, 64, 14, 6);
            OutlinedFill(c, lip, Cylinder(-32, 32, s.accent), Ink(s.accent), 2.f);
            c.FillEllipse({0, -44}, 24, 4, Darker(s.metal, 0.6f));
            Path2D band;
            band.RoundRect(-21, 6, 42, 9, 4);
            OutlinedFill(c, band, Cylinder(-21, 21, s.main), Ink(s.main), 1.5f);
            break;
        }
        case BarrelShape::Gatling: {
            // Four thin barrels held by two clamps.
            for (int i = 0; i < 4; ++i) Tube(c, -21.f + i * 14.f, 12.f, top + 4, bottom, s, false);
            for (float y : {-18.f, 22.f}) {
                Path2D clamp;
                clamp.RoundRect(-34, y, 68, 12, 5);
                OutlinedFill(c, clamp, Cylinder(-34, 34, s.accent), Ink(s.accent), 2.f);
            }
            break;
        }
        case BarrelShape::Slim:
            Tube(c, 0, 18, top - 2, bottom, s, true);
            break;
        case BarrelShape::Heavy:
            for (int i = 0; i < 2; ++i)
                Tube(c, i == 0 ? -17.f : 17.f, 26.f, top + 2, bottom, s, false);
            break;
        case BarrelShape::Classic: {
            const float w = count == 1 ? 30.f : (count == 2 ? 24.f : 20.f);
            const float gap = count == 1 ? 0.f : (count == 2 ? 30.f : 24.f);
            for (int i = 0; i < count; ++i) {
                const float cx = (i - (count - 1) * 0.5f) * gap;
                // Outer barrels sit a little lower so a volley reads as a fan.
                const float drop = (count == 3 && i != 1) ? 10.f : 0.f;
                Tube(c, cx, w, top + drop, bottom, s, false);
            }
            break;
        }
    }
}

// A laser arm: a jointed column with a glowing lens on top. mirrored = the right arm.
void LaserArm(Canvas2D& c, const CannonStyle& s, bool mirrored) {
    if (mirrored) c.Scale(-1, 1);
    const Color ink = Ink(s.metal);
    Path2D column;
    column.RoundRect(-8, -26, 16, 62, 7);
    OutlinedFill(c, column, Cylinder(-8, 8, s.metal), ink, 2.f);
    c.FillCircle({0, 38}, 10, ink);
    c.FillCircle({0, 38}, 8,
                 Paint2D::Radial({-2, 35}, 10, {{0, Lighter(s.main, 0.4f)}, {1, s.main}}));
    Path2D head;
    head.RoundRect(-17, -44, 34, 24, 10);
    OutlinedFill(c, head, Paint2D::Vertical(-44, Lighter(s.main, 0.3f), -20, Darker(s.main, 0.15f)),
                 Ink(s.main), 2.f);
    c.FillCircle({0, -36}, 8.5f, Hex(0x1A2030));
    c.FillCircle(
        {0, -36}, 6.5f,
        Paint2D::Radial({-1.5f, -38}, 8,
                        {{0, Hex(0xFFFFFF)}, {0.4f, s.accent}, {1, Darker(s.accent, 0.3f)}}));
    c.FillCircle({-2, -38.5f}, 2, Color(1, 1, 1, 0.95f));
}

// A rocket pod: two rockets standing in a rack. mirrored = the right pod.
void RocketPod(Canvas2D& c, const CannonStyle& s, bool mirrored) {
    if (mirrored) c.Scale(-1, 1);
    for (float x : {-10.f, 10.f}) {
        Path2D rocket;
        rocket.MoveTo({x - 6.5f, 10})
            .LineTo({x - 6.5f, -26})
            .QuadTo({x - 6.5f, -36}, {x, -40})
            .QuadTo({x + 6.5f, -36}, {x + 6.5f, -26})
            .LineTo({x + 6.5f, 10})
            .Close();
        OutlinedFill(c, rocket, Cylinder(x - 6.5f, x + 6.5f, Hex(0xF2F4F8)), Hex(0x4A4F60), 1.5f);
        Path2D nose;
        nose.MoveTo({x - 6.5f, -26})
            .QuadTo({x - 6.5f, -36}, {x, -40})
            .QuadTo({x + 6.5f, -36}, {x + 6.5f, -26})
            .Close();
        c.Fill(nose, Cylinder(x - 6.5f, x + 6.5f, Hex(0xFF4A4A)));
        c.FillRect(x - 6.5f, -20, 13, 3,
                   s.accent.r + s.accent.g + s.accent.b > 2.7f ? s.main : s.accent);
    }
    Path2D rack;
    rack.RoundRect(-22, -4, 44, 40, 9);
    OutlinedFill(c, rack, Paint2D::Vertical(-4, Lighter(s.main, 0.25f), 36, Darker(s.main, 0.2f)),
                 Ink(s.main), 2.5f);
    c.FillRoundRect(-22, 12, 44, 7, 3, s.accent);
    for (float x : {-12.f, 12.f}) {
        c.FillCircle({x, 28}, 2.6f, Ink(s.main));
        c.FillCircle({x - 0.5f, 27.5f}, 1.5f, Lighter(s.main, 0.5f));
    }
    GlossHighlight(c, {-6, 3}, 12, 4, 0.45f);
}

Image Part(int w, int h, const std::function<void(Canvas2D&)>& draw) {
    return Centered(w, h, draw);
}

std::string PartPath(int id, const char* part) {
    return "Images/Gameplay/Cannon/" + std::to_string(id) + "/" + part;
}

// The assembled cannon, laid out from the part pictures (shared with the parts when they
// are already loaded).
Image Preview(int id) {
    Image img(R::kPreviewSize, R::kPreviewSize);
    Canvas2D c(img);
    c.FillSoft(Path2D().Ellipse({R::kPreviewOrigin.x, R::kPreviewOrigin.y - 2}, 96, 7),
               Color(0, 0, 0, 0.25f), 3.f);
    Image scratch;
    auto place = [&](const char* part, Vec2 rig) {
        const Image& p = ArtPicture(PartPath(id, part), scratch);
        c.DrawImage(p, static_cast<int>(R::kPreviewOrigin.x + rig.x) - p.width / 2,
                    static_cast<int>(R::kPreviewOrigin.y - rig.y) - p.height / 2);
    };
    const CannonAttachment att = kCannonAttachment[id];
    if (att == CannonAttachment::Laser) {
        place("laser_l", R::kArmL);
        place("laser_r", R::kArmR);
    } else if (att == CannonAttachment::Rocket) {
        place("rocket_l", R::kPodL);
        place("rocket_r", R::kPodR);
    }
    place("barrel", R::kBarrel);
    place("body", R::kBody);
    place("base", R::kBase);
    place("wheel", R::kWheelL);
    place("wheel", R::kWheelR);
    return img;
}

}  // namespace

void AddCannonArt(ArtList& out) {
    for (int id = 0; id < 10; ++id) {
        const std::string dir = PartPath(id, "");
        const CannonStyle* s = &kStyles[id];
        out.push_back(
            {dir + "wheel",
             R::kWheelSize,
             R::kWheelSize,
             [s] { return Part(R::kWheelSize, R::kWheelSize, [s](Canvas2D& c) { Wheel(c, *s); }); },
             {},
             {}});
        out.push_back(
            {dir + "base",
             R::kBaseWidth,
             R::kBaseHeight,
             [s] { return Part(R::kBaseWidth, R::kBaseHeight, [s](Canvas2D& c) { Base(c, *s); }); },
             {},
             {}});
        out.push_back(
            {dir + "body",
             R::kBodyWidth,
             R::kBodyHeight,
             [s] { return Part(R::kBodyWidth, R::kBodyHeight, [s](Canvas2D& c) { Body(c, *s); }); },
             {},
             {}});
        out.push_back({dir + "barrel",
                       R::kBarrelWidth,
                       R::kBarrelHeight,
                       [s, id] {
                           return Part(R::kBarrelWidth, R::kBarrelHeight,
                                       [s, id](Canvas2D& c) { Barrel(c, *s, kCannonBarrels[id]); });
                       },
                       {},
                       {}});
        if (kCannonAttachment[id] == CannonAttachment::Laser) {
            for (bool right : {false, true}) {
                out.push_back({dir + (right ? "laser_r" : "laser_l"),
                               R::kArmWidth,
                               R::kArmHeight,
                               [s, right] {
                                   return Part(R::kArmWidth, R::kArmHeight,
                                               [s, right](Canvas2D& c) { LaserArm(c, *s, right); });
                               },
                               {},
                               {}});
            }
        } else if (kCannonAttachment[id] == CannonAttachment::Rocket) {
            for (bool right : {false, true}) {
                out.push_back({dir + (right ? "rocket_r" : "rocket_l"),
                               R::kPodWidth,
                               R::kPodHeight,
                               [s, right] {
                                   return Part(
                                       R::kPodWidth, R::kPodHeight,
                                       [s, right](Canvas2D& c) { RocketPod(c, *s, right); });
                               },
                               {},
                               {}});
            }
        }
        out.push_back({dir + "preview",
                       R::kPreviewSize,
                       R::kPreviewSize,
                       [id] { return Preview(id); },
                       {},
                       {}});
    }
}

}  // namespace content::art
