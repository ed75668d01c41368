// The bosses' part pictures (see BossArt.h for their layout), the boss bomb and the eye glow.
#include "content/art/BossArt.h"

#include <cmath>
#include <string>

#include "content/art/ArtEntry.h"
#include "content/art/ArtKit.h"

namespace content::art {

namespace {

constexpr float kPi = 3.14159265f;

// ---- boss 1: purple horned flyer ----
const Color kB1 = Hex(0x9B5CF0);
const Color kB1Ink = Hex(0x3A1868);
const Color kB1Belly = Hex(0xE6D2FF);

void B1Body(Canvas2D& c) {
    Path2D body;
    body.Ellipse({0, 4}, 112, 100);
    OutlinedFill(
        c, body,
        Paint2D::Radial({-36, -40}, 170, {{0, Hex(0xC9A0FF)}, {0.55f, kB1}, {1, Hex(0x6A34B8)}}),
        kB1Ink, 4.f);
    c.Save();
    c.SetBlend(Canvas2D::Blend::SourceAtop);
    c.FillEllipse({0, 62}, 70, 46, kB1Belly);
    c.FillEllipse({0, 58}, 56, 34, Lighter(kB1Belly, 0.4f));
    // Spots.
    c.FillCircle({-80, -10}, 10, Hex(0x7D44D0));
    c.FillCircle({-66, -50}, 7, Hex(0x7D44D0));
    c.FillCircle({84, 8}, 9, Hex(0x7D44D0));
    c.FillCircle({70, -46}, 6, Hex(0x7D44D0));
    c.Restore();
    GlossHighlight(c, {-40, -62}, 44, 20, 0.5f);
}

void B1Horn(Canvas2D& c, bool right) {
    if (right) c.Scale(-1, 1);
    Path2D horn;
    horn.MoveTo({-14, 30})
        .CubicTo({-20, 6}, {-22, -16}, {-8, -32})
        .CubicTo({-6, -14}, {6, 6}, {18, 28})
        .Close();
    OutlinedFill(c, horn, Paint2D::Vertical(-32, Hex(0xFFF4D6), 30, Hex(0xE8C27A)), Hex(0x6A4A1E),
                 3.f);
    c.Line({-11, 12}, {4, 16}, 2.5f, Hex(0xC9A05A));
    c.Line({-14, 0}, {-2, 4}, 2.5f, Hex(0xC9A05A));
}

void B1Wing(Canvas2D& c, bool right) {
    if (right) c.Scale(-1, 1);
    // A bat wing: three scallops along the lower edge, ribs from the shoulder.
    Path2D wing;
    wing.MoveTo({52, -10})
        .QuadTo({10, -52}, {-54, -40})
        .QuadTo({-44, -12}, {-50, 16})
        .QuadTo({-30, 6}, {-22, 30})
        .QuadTo({-4, 14}, {6, 40})
        .QuadTo({22, 16}, {52, 20})
        .Close();
    OutlinedFill(c, wing, Paint2D::Vertical(-50, Hex(0x7A46C8), 40, Hex(0x4E2590)), kB1Ink, 3.5f);
    for (Vec2 tip : {Vec2{-50, 14}, Vec2{-22, 28}, Vec2{6, 38}})
        c.Line({50, -6}, tip, 3.f, Hex(0x3A1868, 0.6f));
    c.Line({52, -10}, {-54, -40}, 4.f, kB1Ink);
}

void B1Arm(Canvas2D& c, bool right) {
    if (right) c.Scale(-1, 1);
    Path2D arm;
    arm.MoveTo({22, -26})
        .QuadTo({0, -10}, {-14, 14})
        .LineTo({0, 22})
        .QuadTo({12, 0}, {28, -12})
        .Close();
    OutlinedFill(c, arm, Paint2D::Vertical(-26, Lighter(kB1, 0.2f), 22, Darker(kB1, 0.2f)), kB1Ink,
                 3.f);
    // Three little claws.
    for (int k = 0; k < 3; ++k) {
        const Vec2 base{-10.f + k * 7.f, 20.f + k * 2.f};
        Path2D claw;
        claw.MoveTo({base.x - 4, base.y - 2})
            .LineTo({base.x - 2, base.y + 12})
            .LineTo({base.x + 4, base.y})
            .Close();
        OutlinedFill(c, claw, Hex(0xFFF4D6), Hex(0x6A4A1E), 1.5f);
    }
}

void Eye(Canvas2D& c, float r, Color iris, Color ink) {
    c.FillCircle({0, 0}, r, ink);
    c.FillCircle({0, 0}, r - 3.5f,
                 Paint2D::Radial({-r * 0.2f, -r * 0.3f}, r * 1.2f,
                                 {{0, Hex(0xFFFFFF)}, {0.7f, Hex(0xF2F0FA)}, {1, Hex(0xC8C4DC)}}));
    c.FillCircle({r * 0.1f, r * 0.12f}, r * 0.5f,
                 Paint2D::Radial({r * 0.05f, 0}, r * 0.5f,
                                 {{0, Lighter(iris, 0.3f)}, {1, Darker(iris, 0.2f)}}));
    c.FillCircle({r * 0.12f, r * 0.14f}, r * 0.26f, Hex(0x14101E));
    c.FillCircle({-r * 0.06f, -r * 0.06f}, r * 0.13f, Color(1, 1, 1, 0.95f));
    c.FillCircle({r * 0.3f, r * 0.32f}, r * 0.06f, Color(1, 1, 1, 0.8f));
}

void Mouth(Canvas2D& c, float w, float h, Color ink, int teeth) {
    Path2D m;
    m.MoveTo({-w, -h * 0.35f})
        .QuadTo({0, -h * 0.1f}, {w, -h * 0.35f})
        .QuadTo({w * 0.75f, h}, {0, h})
        .QuadTo({-w * 0.75f, h}, {-w, -h * 0.35f})
        .Close();
    OutlinedFill(c, m, Hex(0x5A1030), ink, 3.5f);
    c.Save();
    c.SetBlend(Canvas2D::Blend::SourceAtop);
    c.FillEllipse({0, h * 0.85f}, w * 0.5f, h * 0.4f, Hex(0xFF6A8A));  // tongue
    // Teeth along the upper lip.
    for (int k = 0; k < teeth; ++k) {
        const float x = -w * 0.78f + k * (w * 1.56f / (teeth - 1));
        Path2D tooth;
        tooth.MoveTo({x - 7, -h * 0.5f}).LineTo({x + 7, -h * 0.5f}).LineTo({x, h * 0.12f}).Close();
        c.Fill(tooth, Hex(0xFFFFFF));
    }
    c.Restore();
}

// ---- boss 2: spiky orange cyclops ----
const Color kB2 = Hex(0xFF7A3D);
const Color kB2Ink = Hex(0x6A1E08);

void B2Body(Canvas2D& c) {
    // Body blob with spikes along the top.
    Path2D spikes;
    for (int k = 0; k < 7; ++k) {
        const float a = (-160.f + k * (140.f / 6.f)) * kPi / 180.f;
        const Vec2 dir{std::cos(a), std::sin(a)};
        const Vec2 tip = Vec2{0, 10} + dir * 118.f;
        const Vec2 side{-dir.y * 16.f, dir.x * 16.f};
        const Vec2 base = Vec2{0, 10} + dir * 82.f;
        const Vec2 pts[] = {base - side, tip, base + side};
        spikes.Polygon(pts, 3);
    }
    c.Stroke(spikes, 7.f, kB2Ink);
    c.Stroke(spikes, 2.f, Hex(0xFFD36A));
    c.Fill(spikes, Paint2D::Vertical(-110, Hex(0xFFF0A0), -40, Hex(0xFFC040)));
    Path2D body;
    body.MoveTo({-110, 60})
        .CubicTo({-118, -30}, {-70, -92}, {0, -92})
        .CubicTo({70, -92}, {118, -30}, {110, 60})
        .QuadTo({104, 100}, {60, 100})
        .LineTo({-60, 100})
        .QuadTo({-104, 100}, {-110, 60})
        .Close();
    OutlinedFill(
        c, body,
        Paint2D::Radial({-30, -50}, 190, {{0, Hex(0xFFB06A)}, {0.5f, kB2}, {1, Hex(0xD9461E)}}),
        kB2Ink, 4.f);
    c.Save();
    c.SetBlend(Canvas2D::Blend::SourceAtop);
    for (int k = 0; k < 5; ++k)
        c.FillEllipse({-60.f + k * 30.f, 86.f}, 14, 9, Hex(0xFFD08A, 0.8f));  // belly scales
    c.FillCircle({-84, 10}, 9, Hex(0xE0552A));
    c.FillCircle({88, 24}, 11, Hex(0xE0552A));
    c.FillCircle({76, -36}, 6, Hex(0xE0552A));
    c.Restore();
    GlossHighlight(c, {-46, -66}, 40, 16, 0.45f);
}

void B2Claw(Canvas2D& c, bool right) {
    if (right) c.Scale(-1, 1);
    // Arm stub and a round crab pincer with a notch opening up and out.
    Path2D arm;
    arm.RoundRect(4, 10, 40, 22, 11);
    OutlinedFill(c, arm, Paint2D::Vertical(10, Hex(0xFFA060), 32, Hex(0xD9461E)), kB2Ink, 3.f);
    Path2D pincer;
    pincer.Ellipse({-8, -4}, 34, 30, -20.f);
    Path2D notch;
    notch.MoveTo({-6, -6}).LineTo({-54, -22}).LineTo({-28, -52}).Close();
    Image layer(c.Width(), c.Height());
    Canvas2D lc(layer);
    lc.Translate(c.Width() * 0.5f, c.Height() * 0.5f);
    if (right) lc.Scale(-1, 1);
    OutlinedFill(
        lc, pincer,
        Paint2D::Radial({-18, -16}, 44, {{0, Hex(0xFFC080)}, {0.6f, kB2}, {1, Hex(0xD9461E)}}),
        kB2Ink, 3.f);
    lc.SetBlend(Canvas2D::Blend::DestinationOut);
    lc.Fill(notch, Color(0, 0, 0, 1));
    lc.SetBlend(Canvas2D::Blend::SourceOver);
    GlossHighlight(lc, {-20, -14}, 12, 6, 0.5f);
    Canvas2D(c.Target()).DrawImage(layer, 0, 0);
    // Ink along the cut edges.
    c.Line({-6, -6}, {-40, -17.5f}, 3.f, kB2Ink);
    c.Line({-6, -6}, {-24, -38}, 3.f, kB2Ink);
}

void B2Foot(Canvas2D& c, bool right) {
    if (right) c.Scale(-1, 1);
    Path2D foot;
    foot.MoveTo({-26, 14})
        .QuadTo({-30, -16}, {0, -18})
        .QuadTo({30, -16}, {30, 8})
        .QuadTo({30, 16}, {20, 16})
        .LineTo({-20, 16})
        .QuadTo({-28, 16}, {-26, 14})
        .Close();
    OutlinedFill(c, foot, Paint2D::Vertical(-18, Hex(0xFFA060), 16, Hex(0xC23A16)), kB2Ink, 3.f);
    for (float x : {-14.f, 0.f, 14.f}) c.FillEllipse({x, 14}, 5, 3.5f, Hex(0xFFF0D0));
}

void Bomb(Canvas2D& c) {
    const float r = 22.f;
    c.FillSoft(Path2D().Circle({0, 6}, r + 2.5f), Color(0, 0, 0, 0.3f), 3.f, {2, 3});
    // A light rim outlines the dark body on the night backgrounds too.
    c.FillCircle({0, 6}, r + 2.5f, Hex(0xFFE9C2));
    c.FillCircle({0, 6}, r, Hex(0x101018));
    c.FillCircle({0, 6}, r - 2.5f,
                 Paint2D::Radial({-7, -2}, r * 1.5f,
                                 {{0, Hex(0x6A6E88)}, {0.5f, Hex(0x33364A)}, {1, Hex(0x1A1C28)}}));
    GlossHighlight(c, {-6, -6}, 9, 6, 0.55f);
    // Cap, fuse and its spark.
    c.FillRoundRect(-8, -21, 16, 9, 2, Hex(0x8A90A8));
    c.FillRoundRect(-8, -21, 16, 3, 1.5f, Hex(0xC8CCDC));
    Path2D fuse;
    fuse.MoveTo({0, -21}).QuadTo({4, -28}, {12, -26});
    c.Stroke(fuse, 3, Hex(0xC9A06A));
    c.Save();
    c.SetBlend(Canvas2D::Blend::Add);
    c.FillCircle(
        {13, -26}, 8,
        Paint2D::Radial({13, -26}, 8, {{0, Hex(0xFFF0A0, 0.95f)}, {1, Hex(0xFF8A20, 0.f)}}));
    c.Restore();
    Path2D spark;
    spark.Star({13, -26}, 6, 1.8f, 4, -45);
    c.Fill(spark, Hex(0xFFFFFF));
}

void EyeGlow(Canvas2D& c) {
    const float r = kEyeGlowSize * 0.5f - 1.f;
    c.FillCircle({0, 0}, r,
                 Paint2D::Radial({0, 0}, r,
                                 {{0, Hex(0xFFFFFF, 0.95f)},
                                  {0.25f, Hex(0xFFD0C0, 0.8f)},
                                  {0.6f, Hex(0xFF4A3A, 0.35f)},
                                  {1, Hex(0xFF2A2A, 0.f)}}));
}

void AddPart(ArtList& out, std::string path, int w, int h, std::function<void(Canvas2D&)> draw) {
    out.push_back({std::move(path), w, h, [w, h, draw] { return Centered(w, h, draw); }, {}, {}});
}

}  // namespace

void AddBossArt(ArtList& out) {
    using B1 = Boss1Rig;
    using B2 = Boss2Rig;
    const std::string b1 = "Images/Gameplay/Boss/1/", b2 = "Images/Gameplay/Boss/2/";
    AddPart(out, b1 + "body", B1::kBodyWidth, B1::kBodyHeight, B1Body);
    AddPart(out, b1 + "wing_l", B1::kWingWidth, B1::kWingHeight,
            [](Canvas2D& c) { B1Wing(c, false); });
    AddPart(out, b1 + "wing_r", B1::kWingWidth, B1::kWingHeight,
            [](Canvas2D& c) { B1Wing(c, true); });
    AddPart(out, b1 + "horn_l", B1::kHornWidth, B1::kHornHeight,
            [](Canvas2D& c) { B1Horn(c, false); });
    AddPart(out, b1 + "horn_r", B1::kHornWidth, B1::kHornHeight,
            [](Canvas2D& c) { B1Horn(c, true); });
    AddPart(out, b1 + "arm_l", B1::kArmWidth, B1::kArmHeight, [](Canvas2D& c) { B1Arm(c, false); });
    AddPart(out, b1 + "arm_r", B1::kArmWidth, B1::kArmHeight, [](Canvas2D& c) { B1Arm(c, true); });
    AddPart(out, b1 + "eye", B1::kEyeSize, B1::kEyeSize,
            [](Canvas2D& c) { Eye(c, B1::kEyeSize * 0.5f - 2.f, Hex(0xFFB020), kB1Ink); });
    AddPart(out, b1 + "mouth", B1::kMouthWidth, B1::kMouthHeight,
            [](Canvas2D& c) { Mouth(c, 52, 26, kB1Ink, 6); });

    AddPart(out, b2 + "body", B2::kBodyWidth, B2::kBodyHeight, B2Body);
    AddPart(out, b2 + "m2_eye", B2::kEyeSize, B2::kEyeSize,
            [](Canvas2D& c) { Eye(c, B2::kEyeSize * 0.5f - 2.f, Hex(0x3AC8FF), kB2Ink); });
    AddPart(out, b2 + "claw_l", B2::kClawWidth, B2::kClawHeight,
            [](Canvas2D& c) { B2Claw(c, false); });
    AddPart(out, b2 + "claw_r", B2::kClawWidth, B2::kClawHeight,
            [](Canvas2D& c) { B2Claw(c, true); });
    AddPart(out, b2 + "foot_l", B2::kFootWidth, B2::kFootHeight,
            [](Canvas2D& c) { B2Foot(c, false); });
    AddPart(out, b2 + "foot_r", B2::kFootWidth, B2::kFootHeight,
            [](Canvas2D& c) { B2Foot(c, true); });
    AddPart(out, b2 + "mouth", B2::kMouthWidth, B2::kMouthHeight,
            [](Canvas2D& c) { Mouth(c, 56, 22, kB2Ink, 7); });

    AddPart(out, "Images/Gameplay/Boss/bomb", kBombSize, kBombSize, Bomb);
    AddPart(out, "Images/Gameplay/Boss/eye_glow", kEyeGlowSize, kEyeGlowSize, EyeGlow);
}

}  // namespace content::art
