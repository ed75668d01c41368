// User-interface frames: panels, buttons, bars and small widgets. The stretchable ones are
// 9-slice sprites; their borders are set with the entries (left, bottom, right, top).
#include <cmath>
#include <string>

#include "content/art/ArtEntry.h"
#include "content/art/ArtKit.h"

namespace content::art {

namespace {

const Color kNavy = Hex(0x2B3A78);

engine::SpriteSettings Slices(float left, float bottom, float right, float top) {
    engine::SpriteSettings s;
    s.border = {left, bottom, right, top};
    return s;
}

// ---- buttons: a face over a darker lip, outlined, with a top highlight ----

const FaceColors kGreen{Hex(0x8BEA5A), Hex(0x3FBF33), Hex(0x23852A)};
const FaceColors kBlue{Hex(0x6FD2FF), Hex(0x2F8EF2), Hex(0x1B5BB8)};
const FaceColors kOrange{Hex(0xFFD15A), Hex(0xFF8F1F), Hex(0xC2590C)};
const FaceColors kGrey{Hex(0xE1E6EE), Hex(0xA8B1BF), Hex(0x717B8C)};
const FaceColors kRed{Hex(0xFF8A8A), Hex(0xF03A4A), Hex(0xA81E2E)};
const FaceColors kPurple{Hex(0xD6A2FF), Hex(0x9C52F2), Hex(0x6228A8)};

void Button(Canvas2D& c, float w, float h, const FaceColors& f) {
    const float r = std::min(28.f, h * 0.36f);
    const float m = 5.f, lip = 7.f;
    const Color ink = Darker(f.lip, 0.45f);
    Path2D whole;
    whole.RoundRect(m, m, w - 2 * m, h - 2 * m, r);
    c.FillSoft(whole, Color(0.05f, 0.1f, 0.25f, 0.3f), 2.f, {0, 2});
    c.Stroke(whole, 5, ink);
    c.Fill(whole, f.lip);
    Path2D face;
    face.RoundRect(m, m, w - 2 * m, h - 2 * m - lip, r);
    c.Fill(face, Paint2D::Vertical(m, f.top, h - m - lip, f.bottom));
    // Gloss band across the upper half.
    c.FillRoundRect(m + 8, m + 4, w - 2 * m - 16, (h - 2 * m - lip) * 0.42f, r * 0.6f,
                    Paint2D::Vertical(m + 4, Color(1, 1, 1, 0.45f),
                                      m + 4 + (h - 2 * m - lip) * 0.42f, Color(1, 1, 1, 0.08f)));
}

void RoundButton(Canvas2D& c, float size, const FaceColors& f) {
    const float r = size * 0.5f - 6.f, lip = 6.f;
    const Vec2 ctr{size * 0.5f, size * 0.5f};
    const Color ink = Darker(f.lip, 0.45f);
    Path2D whole;
    whole.Circle({ctr.x, ctr.y}, r);
    c.FillSoft(whole, Color(0.05f, 0.1f, 0.25f, 0.3f), 2.f, {0, 2});
    c.Stroke(whole, 5, ink);
    c.Fill(whole, f.lip);
    c.FillEllipse({ctr.x, ctr.y - lip * 0.5f}, r, r - lip * 0.5f,
                  Paint2D::Vertical(ctr.y - r, f.top, ctr.y + r - lip, f.bottom));
    GlossHighlight(c, {ctr.x, ctr.y - r * 0.45f}, r * 0.7f, r * 0.38f, 0.45f);
}

// ---- panels ----

void Panel(Canvas2D& c, float w, float h, Color top, Color bottom, Color ink, Color rim) {
    const float r = 34.f, m = 6.f;
    Path2D outer;
    outer.RoundRect(m, m, w - 2 * m, h - 2 * m - 4, r);
    c.FillSoft(outer, Color(0.05f, 0.1f, 0.25f, 0.35f), 3.f, {0, 4});
    c.Stroke(outer, 6, ink);
    c.Fill(outer, rim);
    Path2D inner;
    inner.RoundRect(m + 7, m + 6, w - 2 * m - 14, h - 2 * m - 4 - 14, r - 7);
    c.Fill(inner, Paint2D::Vertical(m, top, h - m, bottom));
    c.FillRoundRect(m + 14, m + 10, w - 2 * m - 28, 10, 5, Color(1, 1, 1, 0.5f));
}

void InsetPanel(Canvas2D& c, float w, float h) {
    const float r = 20.f;
    c.FillRoundRect(2, 2, w - 4, h - 4, r, Hex(0xB7C7E2));
    c.FillRoundRect(2, 5, w - 4, h - 7, r, Paint2D::Vertical(5, Hex(0xDCE6F5), h, Hex(0xEEF3FB)));
}

void DarkPill(Canvas2D& c, float w, float h) {
    c.FillRoundRect(2, 2, w - 4, h - 4, (h - 4) * 0.5f, Color(0.05f, 0.07f, 0.18f, 0.5f));
    Path2D rim;
    rim.RoundRect(3.5f, 3.5f, w - 7, h - 7, (h - 7) * 0.5f);
    c.Stroke(rim, 2, Color(1, 1, 1, 0.25f));
}

// A title banner with folded ends.
void Ribbon(Canvas2D& c, float w, float h, const FaceColors& f) {
    const Color ink = Darker(f.lip, 0.45f);
    for (float side : {-1.f, 1.f}) {
        const float x = side < 0 ? 6.f : w - 6.f;
        Path2D tail;
        tail.MoveTo({x, 26})
            .LineTo({x + side * -50.f, 26})
            .LineTo({x + side * -50.f, h - 10})
            .LineTo({x, h - 10})
            .LineTo({x + side * -16.f, (26 + h - 10) * 0.5f})
            .Close();
        OutlinedFill(c, tail, f.lip, ink, 3.f);
    }
    Path2D band;
    band.RoundRect(30, 8, w - 60, h - 26, 14);
    OutlinedFill(c, band, Paint2D::Vertical(8, f.top, h - 18, f.bottom), ink, 3.f);
    c.FillRoundRect(40, 13, w - 80, 8, 4, Color(1, 1, 1, 0.4f));
}

void ProgressFrame(Canvas2D& c, float w, float h) {
    Path2D track;
    track.RoundRect(4, 4, w - 8, h - 8, (h - 8) * 0.5f);
    c.Stroke(track, 5, kNavy);
    c.Fill(track, Paint2D::Vertical(4, Hex(0x1A2452), h - 4, Hex(0x2E3D78)));
    c.FillRoundRect(8, h - 13, w - 16, 4, 2, Color(1, 1, 1, 0.12f));
}

void ProgressFill(Canvas2D& c, float w, float h, Color top, Color bottom) {
    const float r = h * 0.5f - 1;
    c.FillRoundRect(1, 1, w - 2, h - 2, r, Paint2D::Vertical(1, top, h - 1, bottom));
    c.FillRoundRect(r * 0.6f, 4, w - r * 1.2f, h * 0.28f, h * 0.14f, Color(1, 1, 1, 0.45f));
}

void GlowFrame(Canvas2D& c, float w, float h) {
    Path2D p;
    p.RoundRect(20, 20, w - 40, h - 40, 28);
    c.Save();
    c.FillSoft(p, Hex(0xFFF08A, 0.9f), 7.f);
    c.SetBlend(Canvas2D::Blend::DestinationOut);
    Path2D hole;
    hole.RoundRect(26, 26, w - 52, h - 52, 22);
    c.FillSoft(hole, Color(0, 0, 0, 1), 2.f);
    c.Restore();
    c.Stroke(p, 4, Hex(0xFFFBD0, 0.95f));
}

void SlideBar(Canvas2D& c, float w, float h) {
    c.FillRoundRect(2, 2, w - 4, h - 4, (h - 4) * 0.5f, Color(1, 1, 1, 0.35f));
    Path2D rim;
    rim.RoundRect(3, 3, w - 6, h - 6, (h - 6) * 0.5f);
    c.Stroke(rim, 2.5f, Color(1, 1, 1, 0.8f));
}

void Swoosh(Canvas2D& c) {  // 48 x 48 trailing mark
    Path2D arc;
    arc.ArcTo({34, 24}, 20, 140, 220);
    c.Stroke(arc, 7, Color(1, 1, 1, 1));
}

void Spinner(Canvas2D& c) {  // 64
    for (int k = 0; k < 10; ++k) {
        const float a = (k * 36.f - 90.f) * 0.0174533f;
        const Vec2 d{std::cos(a), std::sin(a)};
        c.Line(Vec2{32, 32} + d * 16.f, Vec2{32, 32} + d * 26.f, 6,
               Color(1, 1, 1, 0.25f + 0.75f * k / 9.f));
    }
}

void RectOutline(Canvas2D& c, float w, float h) {  // the rectangular press ring
    Path2D p;
    p.RoundRect(6, 6, w - 12, h - 12, 26);
    c.Stroke(p, 6, Color(1, 1, 1, 1));
}

void Add(ArtList& out, const std::string& name, int w, int h, std::function<void(Canvas2D&)> draw,
         engine::SpriteSettings s = {}) {
    out.push_back({"Images/UI/" + name,
                   w,
                   h,
                   [w, h, draw] {
                       Image img(w, h);
                       Canvas2D c(img);
                       draw(c);
                       return img;
                   },
                   s,
                   {}});
}

}  // namespace

void AddUiArt(ArtList& out) {
    // Buttons 192 x 96; stretch between 44 px side borders, 40 top and 48 bottom (lip).
    const engine::SpriteSettings button = Slices(44, 48, 44, 40);
    const std::pair<const char*, const FaceColors*> faces[] = {
        {"green", &kGreen}, {"blue", &kBlue}, {"orange", &kOrange},
        {"grey", &kGrey},   {"red", &kRed},   {"purple", &kPurple}};
    for (const auto& [name, face] : faces) {
        const FaceColors* f = face;
        Add(
            out, std::string("button_") + name, 192, 96,
            [f](Canvas2D& c) { Button(c, 192, 96, *f); }, button);
    }
    for (const auto& [name, face] : faces) {
        const FaceColors* f = face;
        Add(out, std::string("button_round_") + name, 112, 112,
            [f](Canvas2D& c) { RoundButton(c, 112, *f); });
    }
    // Panels 160 x 160, borders 56 (the bottom one holds the shadow).
    const engine::SpriteSettings panel = Slices(56, 60, 56, 56);
    Add(
        out, "panel", 160, 160,
        [](Canvas2D& c) { Panel(c, 160, 160, Hex(0xFFFFFF), Hex(0xE4EDF9), kNavy, Hex(0xCFDDF2)); },
        panel);
    Add(
        out, "panel_blue", 160, 160,
        [](Canvas2D& c) { Panel(c, 160, 160, Hex(0x74CFFF), Hex(0x3C92EE), kNavy, Hex(0x2A6FD0)); },
        panel);
    Add(
        out, "panel_inset", 96, 96, [](Canvas2D& c) { InsetPanel(c, 96, 96); },
        Slices(32, 32, 32, 32));
    Add(
        out, "panel_dark", 96, 64, [](Canvas2D& c) { DarkPill(c, 96, 64); },
        Slices(32, 30, 32, 30));
    Add(
        out, "ribbon_blue", 320, 100, [](Canvas2D& c) { Ribbon(c, 320, 100, kBlue); },
        Slices(90, 40, 90, 40));
    Add(
        out, "ribbon_orange", 320, 100, [](Canvas2D& c) { Ribbon(c, 320, 100, kOrange); },
        Slices(90, 40, 90, 40));
    // Progress bar: a 256 x 48 frame (borders 24) and fills of 240 x 32 (borders 16).
    Add(
        out, "progress_frame", 256, 48, [](Canvas2D& c) { ProgressFrame(c, 256, 48); },
        Slices(24, 24, 24, 24));
    Add(
        out, "progress_fill", 240, 32,
        [](Canvas2D& c) { ProgressFill(c, 240, 32, Hex(0xA4F25E), Hex(0x3DBE2E)); },
        Slices(16, 16, 16, 16));
    Add(
        out, "progress_fill_red", 240, 32,
        [](Canvas2D& c) { ProgressFill(c, 240, 32, Hex(0xFF9A8A), Hex(0xE8303A)); },
        Slices(16, 16, 16, 16));
    Add(
        out, "progress_fill_yellow", 240, 32,
        [](Canvas2D& c) { ProgressFill(c, 240, 32, Hex(0xFFF08A), Hex(0xFFB81C)); },
        Slices(16, 16, 16, 16));
    Add(
        out, "glow_frame", 208, 128, [](Canvas2D& c) { GlowFrame(c, 208, 128); },
        Slices(60, 60, 60, 60));
    Add(
        out, "slide_bar", 256, 40, [](Canvas2D& c) { SlideBar(c, 256, 40); },
        Slices(20, 20, 20, 20));
    Add(out, "swoosh", 48, 48, Swoosh);
    Add(out, "spinner", 64, 64, Spinner);
    Add(
        out, "rect_outline", 192, 96, [](Canvas2D& c) { RectOutline(c, 192, 96); },
        Slices(44, 40, 44, 40));
}

}  // namespace content::art
