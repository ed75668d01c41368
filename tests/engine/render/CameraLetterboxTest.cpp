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

TEST_P(LetterboxFit, CentresTheLargestNineBySixteenViewport) {
    const FitCase& c = GetParam();
    EXPECT_EQ(Letterbox::Fit(c.window, 9.f / 16.f), c.viewport);
}

INSTANTIATE_TEST_SUITE_P(
    Windows, LetterboxFit,
    ::testing::Values(FitCase{{450, 800}, {0, 0, 450, 800}},       // exact
                      FitCase{{720, 1280}, {0, 0, 720, 1280}},     // exact
                      FitCase{{1920, 1080}, {656, 0, 608, 1080}},  // wide: bars left and right
                      FitCase{{800, 800}, {175, 0, 450, 800}},     // square
                      FitCase{{1080, 2400},
                              {0, 240, 1080, 1920}},         // tall phone: bars above and below
                      FitCase{{1, 1000}, {0, 499, 1, 2}}));  // degenerate but never empty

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
    for (SizeInt window : {SizeInt{1920, 1080}, SizeInt{1080, 2400}, SizeInt{450, 800}}) {
        rs.SetWindowSize(window);
        EXPECT_EQ(Screen::width, rs.viewport().width);
        EXPECT_EQ(Screen::height, rs.viewport().height);
        // The play field is 9:16 in every window: half-height 5, half-width 2.8125.
        const Vec2 topRight = camera->ScreenToWorldPoint(
            {static_cast<float>(Screen::width), static_cast<float>(Screen::height)});
        EXPECT_NEAR(topRight.y, 5.f, 1e-4f);
        EXPECT_NEAR(topRight.x, 5.f * 9.f / 16.f, 0.01f);
    }
}

TEST_F(CameraTest, ScreenToWorldRoundTripFollowsTheCameraAndItsSize) {
    rs.SetWindowSize({1080, 2400});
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

TEST_F(CameraTest, OverlayReferenceSpaceFitsTheViewport) {
    rs.SetWindowSize({1920, 1080});
    const float s = rs.referenceScale();
    EXPECT_NEAR(s, 1080.f / 1280.f, 1e-3f);
    const Vec2 top = rs.ReferenceToScreen({720.f, 1280.f});
    EXPECT_NEAR(top.y, 1080.f, 0.5f);
    const Vec2 back = rs.ScreenToReference(rs.ReferenceToScreen({100.f, 200.f}));
    EXPECT_NEAR(back.x, 100.f, 1e-3f);
    EXPECT_NEAR(back.y, 200.f, 1e-3f);
}

}  // namespace
