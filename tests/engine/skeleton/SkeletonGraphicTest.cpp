#include <gtest/gtest.h>

#include <memory>

#include "SkeletonFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/DrawList.h"
#include "engine/render/Image.h"
#include "engine/render/RenderSystem.h"
#include "engine/skeleton/SkeletonGraphic.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

using namespace engine;

namespace {

class SkeletonGraphicTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Resources::Put<Image>(TestRig::kSpritePath, std::make_shared<Image>(100, 100, 0xFFFFFFFFu));
        World::BuildScope build(world);
        graphic = GameObject::Create("card")->AddComponent<SkeletonGraphic>();
        graphic->skeletonData = rig.data.get();
        graphic->startingAnimation = "swing";
    }
    std::vector<Vertex> Drawn(float alpha = 1.f) {
        DrawList list;
        list.Begin(Affine2D::Identity(), {0, 0, 2000, 2000});
        ui::UIDrawContext ctx;
        ctx.list = &list;
        ctx.model = Affine2D::Translation({360.f, 640.f});
        ctx.alpha = alpha;
        graphic->Draw(ctx);
        list.Finish();
        return list.vertices();
    }

    World world;
    TestRig rig;
    SkeletonGraphic* graphic = nullptr;
};

TEST_F(SkeletonGraphicTest, DrawsSkeletonUnitsAsCanvasUnitsAroundThePivot) {
    std::vector<Vertex> v = Drawn();
    ASSERT_EQ(v.size(), 8u);
    // The hand sits 3 skeleton units right of the origin: 300 canvas units at 100 per unit,
    // and its quad is 100 units wide.
    float minX = 1e9f, maxX = -1e9f;
    for (size_t i = 4; i < 8; ++i) {
        minX = std::min(minX, v[i].position.x);
        maxX = std::max(maxX, v[i].position.x);
    }
    EXPECT_NEAR(minX, 360.f + 250.f, 1e-2f);
    EXPECT_NEAR(maxX, 360.f + 350.f, 1e-2f);
}

TEST_F(SkeletonGraphicTest, ColourAndGroupAlphaTintEverySlot) {
    graphic->SetColor(Color::Black());
    std::vector<Vertex> v = Drawn(0.5f);
    ASSERT_EQ(v.size(), 8u);
    EXPECT_EQ(v[0].color, Color(0.f, 0.f, 0.f, 0.5f).ToRGBA8());
    EXPECT_EQ(v[4].color, Color(0.f, 0.f, 0.f, 0.5f).ToRGBA8());
    EXPECT_TRUE(Drawn(0.f).empty());
}

TEST_F(SkeletonGraphicTest, PlaysItsStartingAnimationOnTheChosenClock) {
    ASSERT_NE(graphic->animationState().GetCurrent(0), nullptr);
    EXPECT_EQ(graphic->animationState().GetCurrent(0)->animation().name(), "swing");
    graphic->unscaledTime = true;
    const float savedScale = Time::timeScale;
    Time::timeScale = 0.f;  // the game's clock stopped; the menu's picture keeps moving
    world.RunFrames(15);
    Time::timeScale = savedScale;
    EXPECT_NEAR(graphic->animationState().GetCurrent(0)->trackTime(), 0.25f, 1e-3f);
    const Bone& hand = *graphic->skeleton().FindBone("hand");
    EXPECT_GT(hand.GetWorldPosition(graphic->transform(), graphic->pixelsPerUnit).y, 50.f);
}

TEST_F(SkeletonGraphicTest, ACanvasDrawsItInTheOverlayPass) {
    ui::Canvas* canvas = ui::Canvas::Create();
    ui::RectTransform* card = ui::RectTransform::Create("card", canvas->gameObject());
    SkeletonGraphic* picture;
    {
        World::BuildScope build(world);
        picture = card->gameObject()->AddComponent<SkeletonGraphic>();
        picture->skeletonData = rig.data.get();
    }
    world.RunFrames(1);
    RenderSystem& rs = world.System<RenderSystem>();
    rs.BuildFrame();
    EXPECT_EQ(rs.overlayList().vertices().size(), 8u);  // body and hand
    card->gameObject()->SetActive(false);
    rs.BuildFrame();
    EXPECT_TRUE(rs.overlayList().vertices().empty());
}

}  // namespace
