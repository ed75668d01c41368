#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "engine/render/Canvas2D.h"
#include "engine/render/PngWriter.h"

using namespace engine;

namespace {

constexpr float kPi = 3.14159265f;

uint8_t Channel(uint32_t p, int i) { return static_cast<uint8_t>((p >> (8 * i)) & 255u); }
uint8_t Alpha(uint32_t p) { return Channel(p, 3); }

// Covered area in pixels: the sum of alpha.
double AlphaArea(const Image& img) {
    double sum = 0;
    for (uint32_t p : img.pixels) sum += Alpha(p) / 255.0;
    return sum;
}

double AlphaAreaIn(const Image& img, int x0, int y0, int x1, int y1) {
    double sum = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) sum += Alpha(img.At(x, y)) / 255.0;
    return sum;
}

const Color kRed{1, 0, 0, 1};

}  // namespace

TEST(Canvas2D, FilledShapesCoverTheirExactArea) {
    struct Case {
        const char* name;
        double expected;
        void (*draw)(Canvas2D&);
    };
    const Case cases[] = {
        {"circle r=30", kPi * 30 * 30,
         [](Canvas2D& c) {
             c.FillCircle({50.3f, 50.7f}, 30, kRed);
         }},
        {"ellipse 40x10", kPi * 40 * 10,
         [](Canvas2D& c) {
             c.FillEllipse({50, 50}, 40, 10, kRed, 30.f);
         }},
        {"round rect", 60.0 * 40 - (4 - kPi) * 10 * 10,
         [](Canvas2D& c) { c.FillRoundRect(20.25f, 30.5f, 60, 40, 10, kRed); }},
        {"rotated square", 40.0 * 40,
         [](Canvas2D& c) {
             c.Translate(50, 50);
             c.Rotate(33);
             c.FillRect(-20, -20, 40, 40, kRed);
         }},
        {"scaled circle", kPi * 20 * 2 * 20,
         [](Canvas2D& c) {
             c.Translate(50, 50);
             c.Scale(2, 1);
             c.FillCircle({0, 0}, 20, kRed);
         }},
        {"concave L", 40.0 * 10 + 10.0 * 30,
         [](Canvas2D& c) {
             Path2D p;
             const Vec2 pts[] = {{10, 10}, {20, 10}, {20, 40}, {50, 40}, {50, 50}, {10, 50}};
             p.Polygon(pts, 6);
             c.Fill(p, kRed);
         }},
    };
    for (const Case& k : cases) {
        Image img(100, 100);
        Canvas2D canvas(img);
        k.draw(canvas);
        EXPECT_NEAR(AlphaArea(img), k.expected, k.expected * 0.004) << k.name;
    }
}

TEST(Canvas2D, EdgePixelsArePartiallyCoveredAndInteriorIsOpaque) {
    Image img(20, 20);
    Canvas2D canvas(img);
    canvas.FillRect(2.5f, 2.25f, 10, 10, kRed);
    EXPECT_EQ(Alpha(img.At(6, 6)), 255);
    EXPECT_NEAR(Alpha(img.At(2, 6)), 128, 1);  // half a pixel in x
    EXPECT_NEAR(Alpha(img.At(6, 2)), 191, 9);  // three quarters in y (sub-scanlines)
    EXPECT_EQ(Alpha(img.At(13, 6)), 0);
    EXPECT_EQ(Channel(img.At(2, 6), 0), 255);  // straight alpha keeps the colour
}

TEST(Canvas2D, FillRulesDecideOverlapsAndHoles) {
    auto centreAlpha = [](FillRule rule, bool reverseInner) {
        Image img(60, 60);
        Canvas2D canvas(img);
        Path2D p;
        p.Circle({30, 30}, 25).Circle({30, 30}, 10);
        if (reverseInner) p.ReverseLast();
        canvas.Fill(p, kRed, rule);
        return Alpha(img.At(30, 30));
    };
    EXPECT_EQ(centreAlpha(FillRule::NonZero, false), 255);  // same direction: union
    EXPECT_EQ(centreAlpha(FillRule::NonZero, true), 0);     // reversed: hole
    EXPECT_EQ(centreAlpha(FillRule::EvenOdd, false), 0);    // even-odd: hole either way
    EXPECT_EQ(centreAlpha(FillRule::EvenOdd, true), 0);

    // A self-intersecting pentagram: the centre pentagon is inside for non-zero only.
    for (FillRule rule : {FillRule::NonZero, FillRule::EvenOdd}) {
        Image img(60, 60);
        Canvas2D canvas(img);
        Path2D star;
        for (int i = 0; i < 5; ++i) {
            const float a = -kPi / 2 + i * 4 * kPi / 5;
            star.LineTo({30 + 25 * std::cos(a), 30 + 25 * std::sin(a)});
        }
        star.Close();
        canvas.Fill(star, kRed, rule);
        EXPECT_EQ(Alpha(img.At(30, 30)), rule == FillRule::NonZero ? 255 : 0);
        EXPECT_EQ(Alpha(img.At(30, 8)), 255);  // a tip is inside under both rules
    }
}

TEST(Canvas2D, RingIsAnAnnulus) {
    Image img(100, 100);
    Canvas2D canvas(img);
    canvas.Ring({50, 50}, 30, 8, kRed);
    EXPECT_NEAR(AlphaArea(img), kPi * (34 * 34 - 26 * 26), 10.0);
    EXPECT_EQ(Alpha(img.At(50, 50)), 0);
    EXPECT_EQ(Alpha(img.At(80, 50)), 255);
}

TEST(Canvas2D, StrokesHaveRoundCapsAndNoGapsAtJoins) {
    {
        Image img(100, 60);
        Canvas2D canvas(img);
        canvas.Line({20, 30}, {80, 30}, 10, kRed);
        EXPECT_NEAR(AlphaArea(img), 60 * 10 + kPi * 25, 4.0);  // body plus two half discs
        EXPECT_GT(Alpha(img.At(16, 30)), 200);                 // inside the left cap
    }
    {
        // A finely flattened arc: every gentle join must be closed.
        Image img(120, 120);
        Canvas2D canvas(img);
        Path2D arc;
        arc.ArcTo({60, 60}, 40, 0, 180);
        canvas.Stroke(arc, 6, kRed);
        for (int deg = 5; deg < 180; deg += 7) {
            const float a = deg * kPi / 180;
            const int x = static_cast<int>(60 + 40 * std::cos(a)),
                      y = static_cast<int>(60 + 40 * std::sin(a));
            EXPECT_EQ(Alpha(img.At(x, y)), 255) << deg;
        }
        EXPECT_NEAR(AlphaArea(img), kPi * 40 * 6 + kPi * 9, 12.0);
    }
    {
        // Closed square outline: the corners are rounded, the inside is empty.
        Image img(100, 100);
        Canvas2D canvas(img);
        Path2D sq;
        sq.Rect(20, 20, 60, 60);
        canvas.Stroke(sq, 4, kRed);
        EXPECT_EQ(Alpha(img.At(50, 50)), 0);
        EXPECT_EQ(Alpha(img.At(20, 50)), 255);
        // 64x64 with corners of radius 2, minus the 56x56 inside.
        EXPECT_NEAR(AlphaArea(img), 64 * 64 - (4 - kPi) * 4 - 56 * 56, 2.0);
    }
}

TEST(Canvas2D, StrokeJoinsStayFilledOnBothSidesOfSharpTurns) {
    {
        Image img(100, 60);
        Canvas2D canvas(img);
        const Vec2 v[] = {{10, 50}, {50, 10}, {90, 50}};
        canvas.Polyline(v, 3, 10, kRed);
        EXPECT_EQ(Alpha(img.At(50, 15)), 255);  // inner side of the apex
        EXPECT_EQ(Alpha(img.At(50, 20)), 0);    // beyond the band
        EXPECT_EQ(Alpha(img.At(50, 7)), 255);   // outer side: the round join
        EXPECT_EQ(Alpha(img.At(50, 3)), 0);
    }
    {
        // A stroke wider than the circle it follows covers the whole disc.
        Image img(60, 60);
        Canvas2D canvas(img);
        canvas.Stroke(Path2D().Circle({30, 30}, 5), 20, kRed);
        EXPECT_EQ(Alpha(img.At(30, 30)), 255);
        EXPECT_NEAR(AlphaArea(img), kPi * 15 * 15, 8.0);
    }
}

TEST(Canvas2D, ClipKeepsDrawingInsideTheRectangle) {
    Image img(50, 50);
    Canvas2D canvas(img);
    canvas.Save();
    canvas.ClipRect(10, 10, 20, 15);
    canvas.FillCircle({25, 25}, 40, kRed);
    canvas.FillSoft(Path2D().Circle({25, 25}, 10), kRed, 4.f);
    canvas.Restore();
    EXPECT_NEAR(AlphaArea(img), 20 * 15, 0.01);
    EXPECT_NEAR(AlphaAreaIn(img, 10, 10, 30, 25), 20 * 15, 0.01);
    canvas.FillRect(0, 0, 5, 5, kRed);  // the restored state has no clip
    EXPECT_EQ(Alpha(img.At(2, 2)), 255);
}

TEST(Canvas2D, BlendModes) {
    const Color half{0, 0, 1, 0.5f};
    {
        // Source-over onto clear keeps the straight colour (no darkening at the edges).
        Image img(4, 4);
        Canvas2D canvas(img);
        canvas.FillRect(0, 0, 4, 4, half);
        EXPECT_EQ(Channel(img.At(1, 1), 2), 255);
        EXPECT_NEAR(Alpha(img.At(1, 1)), 128, 1);
        // Half blue over half blue: alpha 0.75, colour still blue.
        canvas.FillRect(0, 0, 4, 4, half);
        EXPECT_NEAR(Alpha(img.At(1, 1)), 191, 1);
        EXPECT_EQ(Channel(img.At(1, 1), 2), 255);
    }
    {
        // Half blue over opaque red.
        Image img(4, 4, Color(1, 0, 0, 1).ToRGBA8());
        Canvas2D canvas(img);
        canvas.FillRect(0, 0, 4, 4, half);
        EXPECT_NEAR(Channel(img.At(1, 1), 0), 128, 1);
        EXPECT_NEAR(Channel(img.At(1, 1), 2), 128, 1);
        EXPECT_EQ(Alpha(img.At(1, 1)), 255);
    }
    {
        // Atop paints only over existing pixels and keeps their alpha; out erases.
        Image img(10, 10);
        Canvas2D canvas(img);
        canvas.FillRect(0, 0, 5, 10, Color(1, 0, 0, 0.6f));
        canvas.SetBlend(Canvas2D::Blend::SourceAtop);
        canvas.FillRect(0, 0, 10, 10, Color(0, 1, 0, 1));
        EXPECT_EQ(img.At(7, 5), 0u);
        EXPECT_NEAR(Alpha(img.At(2, 5)), 153, 1);
        EXPECT_EQ(Channel(img.At(2, 5), 1), 255);
        canvas.SetBlend(Canvas2D::Blend::DestinationOut);
        canvas.FillRect(0, 0, 2, 10, Color(0, 0, 0, 1));
        EXPECT_EQ(Alpha(img.At(1, 5)), 0);
        EXPECT_NEAR(Alpha(img.At(3, 5)), 153, 1);
    }
    {
        // Opacity scales every paint.
        Image img(4, 4);
        Canvas2D canvas(img);
        canvas.SetOpacity(0.25f);
        canvas.FillRect(0, 0, 4, 4, kRed);
        EXPECT_NEAR(Alpha(img.At(1, 1)), 64, 1);
    }
}

TEST(Canvas2D, GradientsFollowTheTransform) {
    Image img(101, 40);
    Canvas2D canvas(img);
    canvas.FillRect(
        0, 0, 101, 20,
        Paint2D::Linear({0, 0}, {101, 0}, {{0, Color(0, 0, 0, 1)}, {1, Color(1, 1, 1, 1)}}));
    EXPECT_LE(Channel(img.At(0, 5), 0), 3);
    EXPECT_NEAR(Channel(img.At(50, 5), 0), 128, 3);
    EXPECT_GE(Channel(img.At(100, 5), 0), 252);

    // A radial gradient drawn under a translation is centred on the translated point.
    canvas.Translate(30, 30);
    canvas.FillRect(-30, -10, 101, 10,
                    Paint2D::Radial({0, 0}, 10, {{0, Color(1, 1, 1, 1)}, {1, Color(0, 0, 0, 1)}}));
    EXPECT_GE(Channel(img.At(30, 29), 0), 235);
    EXPECT_LE(Channel(img.At(45, 29), 0), 3);

    // Fading to clear keeps the hue: the half-way pixel is half-transparent white.
    Image fade(11, 1);
    Canvas2D fc(fade);
    fc.FillRect(0, 0, 11, 1,
                Paint2D::Linear({0, 0}, {11, 0}, {{0, Color(1, 1, 1, 1)}, {1, Color(0, 0, 0, 0)}}));
    EXPECT_EQ(Channel(fade.At(5, 0), 0), 255);
    EXPECT_NEAR(Alpha(fade.At(5, 0)), 128, 4);
}

TEST(Canvas2D, SoftFillsSpreadButKeepTheirMass) {
    Image img(100, 100);
    Canvas2D canvas(img);
    canvas.FillSoft(Path2D().Circle({50, 50}, 15), kRed, 5.f, {4, 6});
    EXPECT_NEAR(AlphaArea(img), kPi * 15 * 15, kPi * 15 * 15 * 0.02);
    EXPECT_GT(Alpha(img.At(54, 56)), 200);       // shifted centre still dense
    EXPECT_GT(Alpha(img.At(54, 56 + 18)), 0);    // spread beyond the radius
    EXPECT_LT(Alpha(img.At(54, 56 + 14)), 200);  // and the edge is soft

    Image sprite(10, 10, Color(0, 0, 0, 1).ToRGBA8());
    Image target(40, 40);
    Canvas2D tc(target);
    tc.DrawImageShadow(sprite, 15, 15, 3.f, Color(0, 0, 0, 0.5f));
    EXPECT_NEAR(AlphaArea(target), 50.0, 2.0);
}

TEST(Canvas2D, DrawImageCompositesAndClips) {
    Image src(4, 4, Color(0, 1, 0, 1).ToRGBA8());
    Image dst(6, 6);
    Canvas2D canvas(dst);
    canvas.DrawImage(src, 4, -1);
    EXPECT_EQ(dst.At(4, 0), src.At(0, 0));
    EXPECT_EQ(dst.At(5, 2), src.At(0, 0));
    EXPECT_EQ(dst.At(3, 0), 0u);
    EXPECT_EQ(dst.At(5, 3), 0u);
}

TEST(Canvas2D, DegenerateInputDrawsNothing) {
    Image img(10, 10);
    Canvas2D canvas(img);
    canvas.FillCircle({5, 5}, 0, kRed);
    canvas.Fill(Path2D(), kRed);
    canvas.Fill(Path2D().MoveTo({1, 1}).LineTo({8, 1}), kRed);  // zero area
    canvas.FillRect(-50, -50, 10, 10, kRed);                    // off the image
    canvas.FillCircle({5, 5}, NAN, kRed);
    canvas.Line({3, 3}, {3, 3}, 0, kRed);
    EXPECT_EQ(AlphaArea(img), 0.0);
}

TEST(PngWriter, WritesAPngFile) {
    Image img(3, 2, Color(1, 0, 0, 1).ToRGBA8());
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / "kestrony_png_test.png";
    ASSERT_TRUE(WritePng(file.string().c_str(), img));
    std::ifstream in(file, std::ios::binary);
    char sig[8] = {};
    in.read(sig, 8);
    EXPECT_EQ(std::string(sig + 1, 3), "PNG");
    std::filesystem::remove(file);
    EXPECT_FALSE(WritePng("/nonexistent-dir/x.png", img));
    EXPECT_FALSE(WritePng(file.string().c_str(), Image()));
}
