#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Letterbox.h"
#include "engine/render/RenderSystem.h"

using namespace engine;

namespace {

struct FitCase {
    SizeInt window;
    RectInt viewport;
};

class LetterboxFit : public ::testing::TestWithParam<FitCase> {};

// Portrait windows from 9:21 to 3:4 are the screen, whole; outside that range the screen is
// the largest centred one at the nearest bound.
TEST_P(LetterboxFit, FillsPortraitWindowsAndBarsTheRest) {
    const FitCase& c = GetParam();
    EXPECT_EQ(Letterbox::Fit(c.window, RenderSystem::kDefaultAspects), c.viewport);
}

INSTANTIATE_TEST_SUITE_P(
    Windows, LetterboxFit,
    ::testing::Values(FitCase{{720, 1280}, {0, 0, 720, 1280}},     // 9:16
                      FitCase{{390, 844}, {0, 0, 390, 844}},       // 9:19.5 phone: no bars
                      FitCase{{360, 840}, {0, 0, 360, 840}},       // 9:21 exactly
                      FitCase{{600, 800}, {0, 0, 600, 800}},       // 3:4 exactly
                      FitCase{{300, 900}, {0, 100, 300, 700}},     // taller: bars above and below
                      FitCase{{1080, 2700}, {0, 90, 1080, 2520}},  // 9:22.5
                      FitCase{{1280, 720}, {370, 0, 540, 720}},    // landscape: bars at the sides
                      FitCase{{800, 800}, {100, 0, 600, 800}},     // square
                      FitCase{{601, 800}, {0, 0, 600, 800}},       // just wider than 3:4
                      FitCase{{1, 1000}, {0, 499, 1, 2}},          // degenerate but never empty
                      FitCase{{0, 800}, {0, 0, 0, 0}}));

TEST(Letterbox, AFixedAspectOrAnOpenRange) {
    // One aspect: the old fixed screen.
    EXPECT_EQ(Letterbox::Fit({450, 900}, 9.f / 16.f), (RectInt{0, 50, 450, 800}));
    EXPECT_EQ(Letterbox::Fit({1920, 1080}, 9.f / 16.f), (RectInt{656, 0, 608, 1080}));
    // No bounds: the whole window.
    EXPECT_EQ(Letterbox::Fit({1920, 1080}, 0.f), (RectInt{0, 0, 1920, 1080}));
    // Only a widest bound.
    EXPECT_EQ(Letterbox::Fit({100, 1000}, Letterbox::Range{0.f, 0.75f}),
              (RectInt{0, 0, 100, 1000}));
    EXPECT_EQ(Letterbox::Fit({1000, 100}, Letterbox::Range{0.f, 0.75f}),
              (RectInt{462, 0, 75, 100}));
}

TEST(Letterbox, WindowAndScreenPixelsRoundTripWithYUp) {
    const RectInt vp{656, 0, 608, 1080};
    const Vec2 bottomLeft = Letterbox::WindowToScreen({656.f, 1080.f}, vp);
    EXPECT_FLOAT_EQ(bottomLeft.x, 0.f);
    EXPECT_FLOAT_EQ(bottomLeft.y, 0.f);
    const Vec2 inBar = Letterbox::WindowToScreen({10.f, 0.f}, vp);
    EXPECT_LT(inBar.x, 0.f) << "a click in the left bar lies left of the screen";
    EXPECT_FLOAT_EQ(inBar.y, 1080.f);
    const Vec2 p{123.5f, 456.25f};
    const Vec2 back = Letterbox::WindowToScreen(Letterbox::ScreenToWindow(p, vp), vp);
    EXPECT_FLOAT_EQ(back.x, p.x);
    EXPECT_FLOAT_EQ(back.y, p.y);
}

class CameraTest : public ::testing::Test {
  protected:
    World world;
    RenderSystem& rs = world.System<RenderSystem>();
    Camera* camera = nullptr;
    void SetUp() override {
        GameObject* go = GameObject::Create("Main Camera");
        go->tag = "MainCamera";
        camera = go->AddComponent<Camera>();
    }
};

TEST_F(CameraTest, ScreenIsTheViewportWhateverTheWindow) {
    // The camera always shows 10 units of height; the width follows the screen's shape, held
    // between 9:21 and 3:4.
    struct Case {
        SizeInt window;
        float halfWidth;
    };
    for (const Case& c : {Case{{1920, 1080}, 5.f * 3.f / 4.f}, Case{{1080, 2400}, 5.f * 9.f / 20.f},
                          Case{{450, 800}, 5.f * 9.f / 16.f}, Case{{300, 900}, 5.f * 9.f / 21.f}}) {
        rs.SetWindowSize(c.window);
        EXPECT_EQ(Screen::width, rs.viewport().width);
        EXPECT_EQ(Screen::height, rs.viewport().height);
        const Vec2 topRight = camera->ScreenToWorldPoint(
            {static_cast<float>(Screen::width), static_cast<float>(Screen::height)});
        EXPECT_NEAR(topRight.y, 5.f, 1e-4f);
        EXPECT_NEAR(topRight.x, c.halfWidth, 0.01f) << c.window.width << "x" << c.window.height;
    }
}

TEST_F(CameraTest, ScreenToWorldRoundTripFollowsTheCameraAndItsSize) {
    rs.SetWindowSize({1080, 1920});
    camera->transform().SetPosition({1.5f, -2.f});
    camera->orthographicSize = 7.f;
    const Vec2 centre = camera->ScreenToWorldPoint({540.f, 960.f});
    EXPECT_NEAR(centre.x, 1.5f, 1e-4f);
    EXPECT_NEAR(centre.y, -2.f, 1e-4f);
    for (Vec2 w : {Vec2{0.f, 0.f}, Vec2{-3.25f, 4.5f}, Vec2{10.f, -20.f}}) {
        const Vec2 back = camera->ScreenToWorldPoint(camera->WorldToScreenPoint(w));
        EXPECT_NEAR(back.x, w.x, 1e-4f);
        EXPECT_NEAR(back.y, w.y, 1e-4f);
    }
    EXPECT_FLOAT_EQ(camera->pixelsPerUnit(), 1920.f / 14.f);
}

TEST_F(CameraTest, WorldViewPutsTheCameraAtTheViewportCentreInWindowPixels) {
    rs.SetWindowSize({1920, 1080});
    camera->transform().SetPosition({2.f, 1.f});
    const Affine2D view = Camera::WorldToWindow(camera->transform().position(), 5.f, rs.viewport());
    const Vec2 c = view.Apply({2.f, 1.f});
    EXPECT_FLOAT_EQ(c.x, 656.f + 304.f);
    EXPECT_FLOAT_EQ(c.y, 540.f);
    const Vec2 top = view.Apply({2.f, 6.f});
    EXPECT_NEAR(top.y, 0.f, 1e-3f) << "world up is window rows upwards";
    // The same point through the screen: window = letterbox of the camera's screen point.
    const Vec2 viaScreen =
        Letterbox::ScreenToWindow(camera->WorldToScreenPoint({3.f, 2.f}), rs.viewport());
    const Vec2 direct = view.Apply({3.f, 2.f});
    EXPECT_NEAR(viaScreen.x, direct.x, 1e-3f);
    EXPECT_NEAR(viaScreen.y, direct.y, 1e-3f);
}

TEST_F(CameraTest, MainCameraPrefersTheTaggedEnabledOne) {
    GameObject* other = GameObject::Create("Other");
    auto* second = other->AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), camera);
    camera->gameObject()->SetActive(false);
    EXPECT_EQ(Camera::main(), second);
    second->SetEnabled(false);
    EXPECT_EQ(Camera::main(), nullptr);
}

// The overlay is 720 units wide on every screen and as tall as the screen's shape makes it:
// top-anchored UI stays at the screen's top edge, bottom-anchored at its bottom edge.
TEST_F(CameraTest, OverlayIsScaledToTheWidthAndAsTallAsTheScreen) {
    struct Case {
        SizeInt window;
        RectInt viewport;
        float scale, canvasHeight;
    };
    for (const Case& c : {Case{{720, 1280}, {0, 0, 720, 1280}, 1.f, 1280.f},
                          Case{{390, 844}, {0, 0, 390, 844}, 390.f / 720.f, 844.f * 720.f / 390.f},
                          Case{{360, 840}, {0, 0, 360, 840}, 0.5f, 1680.f},
                          Case{{600, 800}, {0, 0, 600, 800}, 600.f / 720.f, 960.f},
                          Case{{1280, 720}, {370, 0, 540, 720}, 0.75f, 960.f}}) {
        rs.SetWindowSize(c.window);
        EXPECT_EQ(rs.viewport(), c.viewport);
        EXPECT_NEAR(rs.referenceScale(), c.scale, 1e-5f);
        EXPECT_NEAR(rs.canvasSize().x, 720.f, 1e-3f);
        EXPECT_NEAR(rs.canvasSize().y, c.canvasHeight, 0.01f);
        // The canvas's corners are the screen's corners.
        const Vec2 top = rs.ReferenceToScreen(rs.canvasSize());
        EXPECT_NEAR(top.x, static_cast<float>(c.viewport.width), 0.01f);
        EXPECT_NEAR(top.y, static_cast<float>(c.viewport.height), 0.01f);
        const Vec2 origin = rs.ScreenToReference({0.f, 0.f});
        EXPECT_FLOAT_EQ(origin.x, 0.f);
        EXPECT_FLOAT_EQ(origin.y, 0.f);
        const Vec2 back = rs.ScreenToReference(rs.ReferenceToScreen({100.f, 200.f}));
        EXPECT_NEAR(back.x, 100.f, 1e-3f);
        EXPECT_NEAR(back.y, 200.f, 1e-3f);
        // Drawn: canvas (0, 0) lands on the viewport's bottom-left window pixel.
        rs.BuildFrame();
        const Vec2 corner = rs.overlayList().view().Apply({0.f, 0.f});
        EXPECT_NEAR(corner.x, static_cast<float>(c.viewport.x), 0.01f);
        EXPECT_NEAR(corner.y, static_cast<float>(c.viewport.y + c.viewport.height), 0.01f);
    }
}

TEST_F(CameraTest, AnotherAspectRangeLetterboxesAgain) {
    rs.SetWindowSize({390, 844});
    rs.SetAspectRange(Letterbox::Range{9.f / 16.f, 9.f / 16.f});
    EXPECT_EQ(rs.viewport(), (RectInt{0, 75, 390, 693}));
    EXPECT_EQ(Screen::height, 693);
    rs.SetAspectRange(RenderSystem::kDefaultAspects);
    EXPECT_EQ(rs.viewport(), (RectInt{0, 0, 390, 844}));
}

}  // namespace
