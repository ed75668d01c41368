#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/platform/Application.h"
#include "engine/platform/OffscreenBackend.h"
#include "engine/render/Camera.h"
#include "engine/render/Font.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Sprites.h"
#include "engine/render/TextLayout.h"
#include "engine/render/TextMesh.h"

using namespace engine;

namespace {

struct Rgb {
    int r, g, b;
};

Rgb At(const Image& img, int x, int y) {
    const uint32_t p = img.At(x, y);
    return {static_cast<int>(p & 0xFF), static_cast<int>((p >> 8) & 0xFF),
            static_cast<int>((p >> 16) & 0xFF)};
}

void ExpectColor(const Image& img, int x, int y, Rgb want, int tolerance = 2) {
    const Rgb got = At(img, x, y);
    EXPECT_NEAR(got.r, want.r, tolerance) << "at " << x << "," << y;
    EXPECT_NEAR(got.g, want.g, tolerance) << "at " << x << "," << y;
    EXPECT_NEAR(got.b, want.b, tolerance) << "at " << x << "," << y;
}

// A dark-blue background, a red unit square at the centre and a half-transparent white one
// over the upper right.
void BuildScene() {
    GameObject* cam = GameObject::Create("Main Camera");
    cam->tag = "MainCamera";
    cam->AddComponent<Camera>()->backgroundColor = Color::FromBytes(0, 0, 128);
    const Sprite* unit = Sprites::FromImage(Image(100, 100, 0xFFFFFFFFu));
    auto* red = GameObject::Create("Red")->AddComponent<SpriteRenderer>();
    red->sprite = unit;
    red->color = Color::FromBytes(255, 0, 0);
    GameObject* veil = GameObject::Create("Veil");
    veil->transform().SetLocalPosition({2.f, 3.f});
    auto* white = veil->AddComponent<SpriteRenderer>();
    white->sprite = unit;
    white->color = Color(1.f, 1.f, 1.f, 0.5f);
}

TEST(Screenshot, SoftwareRendererDrawsTheSceneWithoutADisplay) {
    World world;
    auto offscreen = OffscreenBackend::Create({360, 640});
    ASSERT_TRUE(offscreen);
    world.System<RenderSystem>().SetTarget(offscreen.get());
    BuildScene();
    world.Frame(1.f / 60.f);
    Image img;
    ASSERT_TRUE(offscreen->ReadPixels(img));
    ASSERT_EQ(img.width, 360);
    // 64 pixels per unit: the red square spans 148..212 × 288..352.
    ExpectColor(img, 180, 320, {255, 0, 0});
    ExpectColor(img, 150, 290, {255, 0, 0});
    ExpectColor(img, 145, 320, {0, 0, 128});
    ExpectColor(img, 10, 10, {0, 0, 128});
    // Half white over the background at world (2, 3): pixel (308, 128).
    ExpectColor(img, 308, 128, {128, 128, 191}, 4);
}

TEST(Screenshot, WideTargetsAreLetterboxedNotStretched) {
    World world;
    auto offscreen = OffscreenBackend::Create({640, 360});
    ASSERT_TRUE(offscreen);
    world.System<RenderSystem>().SetTarget(offscreen.get());
    BuildScene();
    world.Frame(1.f / 60.f);
    Image img;
    ASSERT_TRUE(offscreen->ReadPixels(img));
    ExpectColor(img, 5, 180, {0, 0, 0});      // left bar
    ExpectColor(img, 634, 180, {0, 0, 0});    // right bar
    ExpectColor(img, 190, 20, {0, 0, 128});   // inside the 270-pixel-wide viewport (3:4)
    ExpectColor(img, 180, 20, {0, 0, 0});     // just left of it
    ExpectColor(img, 320, 180, {255, 0, 0});  // centre
    // The square stays square: 36 pixels per unit both ways.
    ExpectColor(img, 320 + 16, 180 + 16, {255, 0, 0});
    ExpectColor(img, 320 + 20, 180, {0, 0, 128});
    ExpectColor(img, 320, 180 + 20, {0, 0, 128});
}

// Ink of white text on black: how many pixels are lit, and the box around them.
struct Ink {
    int count = 0;
    int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
};
Ink Measure(const Image& img) {
    Ink ink;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x)
            if ((img.At(x, y) & 0xFF) > 128) {
                ++ink.count;
                ink.x0 = std::min(ink.x0, x);
                ink.y0 = std::min(ink.y0, y);
                ink.x1 = std::max(ink.x1, x);
                ink.y1 = std::max(ink.y1, y);
            }
    return ink;
}

TEST(Screenshot, ABakedTextLooksLikeItsGlyphs) {
    if (!Font::Default()) GTEST_SKIP() << "no TrueType font installed";
    World world;
    auto offscreen = OffscreenBackend::Create({360, 640});
    ASSERT_TRUE(offscreen);
    world.System<RenderSystem>().SetTarget(offscreen.get());
    GameObject* cam = GameObject::Create("Main Camera");
    cam->AddComponent<Camera>()->backgroundColor = Color::Black();
    auto* text = GameObject::Create("T")->AddComponent<TextMesh>();
    text->text = "Level 42";
    text->fontSize = 50;
    text->characterSize = 0.1f;
    text->anchor = TextAnchor::MiddleCenter;
    world.Frame(1.f / 60.f);
    Image glyphs, baked;
    ASSERT_TRUE(offscreen->ReadPixels(glyphs));
    world.RunFrames(TextLayout::kBakeAfterFrames + 1);
    ASSERT_TRUE(text->layout().baked());
    ASSERT_TRUE(offscreen->ReadPixels(baked));
    const Ink a = Measure(glyphs), b = Measure(baked);
    ASSERT_GT(a.count, 200);
    EXPECT_NEAR(b.count, a.count, a.count / 10);
    EXPECT_NEAR(b.x0, a.x0, 1);
    EXPECT_NEAR(b.x1, a.x1, 1);
    EXPECT_NEAR(b.y0, a.y0, 1);
    EXPECT_NEAR(b.y1, a.y1, 1);
}

TEST(Screenshot, ApplicationWritesThePngOfTheFrameAtTheGivenTime) {
    const std::string path = testing::TempDir() + "kestrony_shot_test.png";
    std::remove(path.c_str());
    ApplicationOptions o;
    o.screenshotPath = path;
    o.screenshotAt = 0.25;
    o.offscreenSize = {180, 320};
    Application app(o);
    ASSERT_TRUE(app.Open());
    BuildScene();
    EXPECT_EQ(app.Run(), 0);
    EXPECT_EQ(app.frames(), 15u);
    FILE* f = std::fopen(path.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    unsigned char sig[8] = {};
    EXPECT_EQ(std::fread(sig, 1, 8, f), 8u);
    std::fclose(f);
    EXPECT_EQ(sig[1], 'P');
    EXPECT_EQ(sig[2], 'N');
    EXPECT_EQ(sig[3], 'G');
    std::remove(path.c_str());
}

}  // namespace
