// Ball and coin pictures. Balls are drawn in white and greys so that the palette colour
// tints them (sprite colour multiplies); coins are gold.
#include <cmath>
#include <string>

#include "content/art/ArtEntry.h"
#include "content/art/ArtKit.h"
#include "content/art/ArtSizes.h"

namespace content::art {

namespace {

constexpr float kR = kBallSize * 0.5f - 1.5f;  // ball radius inside its picture
constexpr float kPi = 3.14159265f;

// The shared base of every ball: a darker rim so it reads on bright backgrounds, then a
// sphere shaded from light (top left) to mid grey (bottom right); `pattern` is drawn on
// the sphere only (clipped to it). The palette tint multiplies, so only the highlights
// are pure white: they show the tint's full brightness over a slightly darker body.
void BallBase(Canvas2D& c, float rimGrey, void (*pattern)(Canvas2D&) = nullptr) {
    c.FillCircle({0, 0}, kR, Grey(rimGrey));
    Image layer(kBallSize, kBallSize);
    Canvas2D lc(layer);
    lc.Translate(kBallSize * 0.5f, kBallSize * 0.5f);
    lc.FillCircle({0, 0}, kR - 4.5f,
                  Paint2D::Radial({-kR * 0.3f, -kR * 0.35f}, kR * 1.45f,
                                  {{0, Grey(0.9f)}, {0.5f, Grey(0.79f)}, {1, Grey(0.56f)}}));
    if (pattern) {
        lc.SetBlend(Canvas2D::Blend::SourceAtop);
        pattern(lc);
    }
    c.DrawImage(layer, 0, 0);
}

void Ball1(Canvas2D& c) {  // glossy sphere
    BallBase(c, 0.4f);
    GlossHighlight(c, {-kR * 0.22f, -kR * 0.5f}, kR * 0.55f, kR * 0.3f, 0.95f);
    c.FillCircle({kR * 0.5f, kR * 0.48f}, kR * 0.09f, Grey(1.f, 0.6f));
}

void Ball2(Canvas2D& c) {  // jelly bubble with an inner ring
    BallBase(c, 0.4f);
    c.Ring({0, 0}, kR - 14, 5, Grey(1.f, 0.85f));
    c.FillCircle({0, 0}, kR - 20,
                 Paint2D::Radial({0, kR * 0.3f}, kR, {{0, Grey(0.86f)}, {1, Grey(0.7f)}}));
    GlossHighlight(c, {-kR * 0.35f, -kR * 0.42f}, kR * 0.3f, kR * 0.2f, 0.95f);
    c.FillEllipse({-kR * 0.62f, -kR * 0.05f}, kR * 0.07f, kR * 0.16f, Grey(1.f, 0.8f), 10.f);
}

void Ball3(Canvas2D& c) {  // tennis-like ball with two curved seams
    BallBase(c, 0.4f, [](Canvas2D& lc) {
        Path2D left;
        left.ArcTo({-kR * 1.45f, 0}, kR * 1.05f, -60, 60);
        lc.Stroke(left, 7, Grey(1.f, 0.75f));
        Path2D right;
        right.ArcTo({kR * 1.45f, 0}, kR * 1.05f, 120, 240);
        lc.Stroke(right, 7, Grey(1.f, 0.75f));
    });
    GlossHighlight(c, {-kR * 0.1f, -kR * 0.56f}, kR * 0.42f, kR * 0.22f, 0.9f);
}

void Ball4(Canvas2D& c) {  // beach ball: alternating light and darker wedges
    BallBase(c, 0.4f, [](Canvas2D& lc) {
        for (int k = 0; k < 3; ++k) {
            Path2D wedge;
            const float a = -90.f + k * 120.f;
            wedge.MoveTo({0, 0}).ArcTo({0, 0}, kR * 1.2f, a, a + 60.f).Close();
            lc.Fill(wedge, Grey(1.f, 0.4f));
        }
    });
    GlossHighlight(c, {-kR * 0.25f, -kR * 0.5f}, kR * 0.45f, kR * 0.24f, 0.85f);
    Path2D glint;
    glint.Star({kR * 0.45f, -kR * 0.48f}, kR * 0.15f, kR * 0.04f, 4, -90);
    c.Fill(glint, Grey(1.f, 0.9f));
}

// A coin turned about its vertical axis; widthFactor 1 shows the full face.
Image Coin(float widthFactor) {
    return Centered(kCoinSize, kCoinSize, [widthFactor](Canvas2D& c) {
        const float r = kCoinSize * 0.5f - 2.f;
        const float rx = r * widthFactor;
        const float thick = (1.f - widthFactor) * 7.f;
        // Edge (thickness) seen when turned.
        if (thick > 0.5f) {
            c.FillEllipse({thick * 0.5f, 0}, rx, r, Hex(0xB7731A));
            c.FillRect(0, -r, thick * 0.5f, 2 * r, Hex(0xB7731A));
        }
        c.FillEllipse({-thick * 0.5f, 0}, rx, r, Hex(0xC98214));
        c.FillEllipse(
            {-thick * 0.5f, 0}, rx - 2.5f * widthFactor - 0.5f, r - 3.f,
            Paint2D::Linear({0, -r}, {0, r},
                            {{0, Hex(0xFFE873)}, {0.5f, Hex(0xFFC933)}, {1, Hex(0xF2A51C)}}));
        c.Save();
        c.Translate(-thick * 0.5f, 0);
        c.Scale(widthFactor, 1.f);
        c.Ring({0, 0}, r - 8.5f, 2.5f, Hex(0xE59B17));
        Path2D star;
        star.Star({0, 1}, r * 0.42f, r * 0.2f, 5, -90);
        c.Fill(star, Hex(0xE59B17));
        star.Clear();
        star.Star({0, -0.5f}, r * 0.42f, r * 0.2f, 5, -90);
        c.Fill(star, Hex(0xFFF3A6));
        c.Restore();
        // Shine stripe.
        c.Save();
        c.Translate(-thick * 0.5f, 0);
        c.Scale(widthFactor, 1.f);
        GlossHighlight(c, {-r * 0.15f, -r * 0.55f}, r * 0.5f, r * 0.25f, 0.55f);
        c.Restore();
    });
}

}  // namespace

void AddBallAndCoinArt(ArtList& out) {
    using Draw = void (*)(Canvas2D&);
    static constexpr Draw kBalls[4] = {Ball1, Ball2, Ball3, Ball4};
    for (int i = 0; i < 4; ++i) {
        out.push_back({"Images/Gameplay/Ball/ball_" + std::to_string(i + 1),
                       kBallSize,
                       kBallSize,
                       [i] { return Centered(kBallSize, kBallSize, kBalls[i]); },
                       {},
                       {}});
    }
    // Four turns of a spinning coin; each coin shows one, picked at random.
    static constexpr float kTurn[4] = {1.f, 0.78f, 0.52f, 0.28f};
    for (int i = 0; i < 4; ++i) {
        const std::string name = "Images/GamePlay/coin" + std::to_string(i + 1);
        out.push_back({name, kCoinSize, kCoinSize, [i] { return Coin(kTurn[i]); }, {}, {}});
        out.push_back({"Images/Gameplay/Coin/coin_" + std::to_string(i + 1),
                       kCoinSize,
                       kCoinSize,
                       [i] { return Coin(kTurn[i]); },
                       {},
                       name});
    }
}

}  // namespace content::art
