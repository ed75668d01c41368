#include <gtest/gtest.h>

#include "UITestSupport.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/ShrinkToFit.h"
#include "engine/ui/UISystem.h"

namespace {

using namespace uitest;

class ShrinkToFitTest : public UIFixture {
  protected:
    void Screen(SizeInt window) {
        world.System<RenderSystem>().SetWindowSize(window);
        world.Frame(1.f / 60.f);
    }
};

// A column made for 640 units of height, centred in the room left between two 240-unit bars:
// whole and unscaled where there is room, shrunk about its centre where the screen is shorter
// (a 3:4 canvas is 960 units high, leaving 480).
TEST_F(ShrinkToFitTest, AContentBlockShrinksOnlyWhenItsParentIsTooSmall) {
    RectTransform* room = RectTransform::Create("Room", root);
    room->Stretch();
    room->SetOffsetMin({0.f, 240.f});
    room->SetOffsetMax({0.f, -240.f});
    RectTransform* column = Box("Column", {360.f, 640.f}, {720.f, 640.f}, room);
    column->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    column->SetAnchoredPosition({0.f, 0.f});
    auto* fit = column->gameObject()->AddComponent<ShrinkToFit>();
    fit->SetNeeded({720.f, 640.f});
    struct Case {
        SizeInt window;
        float scale;
    };
    for (const Case& c : {Case{{720, 1280}, 1.f}, Case{{360, 840}, 1.f}, Case{{600, 800}, 0.75f},
                          Case{{1280, 720}, 0.75f}}) {
        Screen(c.window);
        const Vec2 canvas = world.System<UISystem>().canvasSize();
        EXPECT_NEAR(fit->scale(), c.scale, 1e-3f) << c.window.width << "x" << c.window.height;
        const Rect r = column->worldRect();
        EXPECT_NEAR(r.center().y, canvas.y / 2.f, 0.01f);
        EXPECT_NEAR(r.height, 640.f * c.scale, 0.01f);
        EXPECT_NEAR(column->sizeDelta().y, 640.f, 1e-3f) << "a centred block keeps its own size";
    }
}

// A full-screen layer made for 1164 units of height: on a 960-unit canvas its contents shrink
// while its rectangle still covers the whole canvas, so a backdrop reaches every edge.
TEST_F(ShrinkToFitTest, AStretchedLayerKeepsCoveringItsParent) {
    RectTransform* layer = RectTransform::Create("Layer", root);
    layer->Stretch();
    RectTransform* backdrop = RectTransform::Create("Backdrop", layer);
    backdrop->Stretch();
    RectTransform* panel = Box("Panel", {0.f, 0.f}, {600.f, 1100.f}, layer);
    panel->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    panel->SetAnchoredPosition({0.f, 0.f});
    auto* fit = layer->gameObject()->AddComponent<ShrinkToFit>();
    fit->SetNeeded({648.f, 1164.f});

    Screen({600, 800});  // 720 × 960 canvas units
    const float s = 960.f / 1164.f;
    EXPECT_NEAR(fit->scale(), s, 1e-4f);
    const Rect cover = backdrop->worldRect();
    EXPECT_NEAR(cover.x, 0.f, 0.01f);
    EXPECT_NEAR(cover.y, 0.f, 0.01f);
    EXPECT_NEAR(cover.width, 720.f, 0.01f);
    EXPECT_NEAR(cover.height, 960.f, 0.01f);
    // In the layer's own units the screen is wider: a panel slid by half that width and half
    // its own lies just off the screen.
    EXPECT_NEAR(layer->width(), 720.f / s, 0.01f);
    const Rect p = panel->worldRect();
    EXPECT_NEAR(p.height, 1100.f * s, 0.01f);
    EXPECT_NEAR(p.center().y, 480.f, 0.01f);

    Screen({720, 1280});  // room again: back to scale 1, the layer the canvas's size
    EXPECT_FLOAT_EQ(fit->scale(), 1.f);
    EXPECT_NEAR(layer->width(), 720.f, 1e-3f);
    EXPECT_NEAR(backdrop->worldRect().height, 1280.f, 0.01f);
}

}  // namespace
