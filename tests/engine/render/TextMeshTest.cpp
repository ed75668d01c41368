#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/platform/NullBackend.h"
#include "engine/render/Camera.h"
#include "engine/render/Font.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/TextLayout.h"
#include "engine/render/TextMesh.h"
#include "engine/render/TextureAtlas.h"

using namespace engine;

namespace {

class TextMeshTest : public ::testing::Test {
  protected:
    World world;
    NullBackend backend;
    RenderSystem& rs = world.System<RenderSystem>();
    TextMesh* text = nullptr;
    void SetUp() override {
        if (!Font::Default()) GTEST_SKIP() << "no TrueType font installed";
        rs.SetTarget(&backend);
        GameObject* cam = GameObject::Create("Main Camera");
        cam->tag = "MainCamera";
        cam->AddComponent<Camera>();
        GameObject* go = GameObject::Create("Label");
        text = go->AddComponent<TextMesh>();
        text->text = "Score <color=red>1234</color>";
        text->fontSize = 40;
        text->characterSize = 0.1f;
        text->anchor = TextAnchor::MiddleCenter;
    }
    uint32_t AtlasVersions() {
        uint32_t sum = 0;
        for (int i = 0; i < TextureAtlas::Shared().pageCount(); ++i)
            sum += Textures::Version(TextureAtlas::Shared().page(i));
        return sum;
    }
};

TEST_F(TextMeshTest, SteadyFramesNeitherRasteriseNorTouchTextures) {
    world.Frame(1.f / 60.f);
    const uint64_t rasterised = Font::RasterizedGlyphCount();
    const uint32_t versions = AtlasVersions();
    EXPECT_EQ(backend.lastTriangleCount(), 9 * 2) << "nine glyphs, two triangles each";
    for (int i = 0; i < 5; ++i) world.Frame(1.f / 60.f);
    EXPECT_EQ(Font::RasterizedGlyphCount(), rasterised);
    EXPECT_EQ(AtlasVersions(), versions);

    // Moving and recolouring keeps the glyphs; a new character adds exactly one.
    text->transform().SetLocalPosition({1.f, 2.f});
    text->color = Color::FromBytes(0, 0, 255);
    world.Frame(1.f / 60.f);
    EXPECT_EQ(Font::RasterizedGlyphCount(), rasterised);
    text->text = "Score <color=red>1234%</color>";  // a glyph no other test draws at this size
    world.Frame(1.f / 60.f);
    EXPECT_EQ(Font::RasterizedGlyphCount(), rasterised + 1);
}

TEST_F(TextMeshTest, ScalingUpPicksALargerRasterOnce) {
    world.Frame(1.f / 60.f);
    const uint64_t before = Font::RasterizedGlyphCount();
    text->transform().SetLocalScale(6.f);
    world.Frame(1.f / 60.f);
    const uint64_t afterGrow = Font::RasterizedGlyphCount();
    EXPECT_GT(afterGrow, before) << "six times larger on screen needs sharper glyphs";
    text->transform().SetLocalScale(1.f);
    world.Frame(1.f / 60.f);
    text->transform().SetLocalScale(6.f);
    world.Frame(1.f / 60.f);
    EXPECT_EQ(Font::RasterizedGlyphCount(), afterGrow) << "both sizes are kept";
}

TEST_F(TextMeshTest, SteadyTextBecomesOneQuadUntilItChanges) {
    for (int i = 0; i < TextLayout::kBakeAfterFrames; ++i) world.Frame(1.f / 60.f);
    EXPECT_EQ(backend.lastTriangleCount(), 18) << "not steady long enough yet";
    const uint64_t rasterised = Font::RasterizedGlyphCount();
    world.Frame(1.f / 60.f);
    EXPECT_TRUE(text->layout().baked());
    EXPECT_EQ(backend.lastTriangleCount(), 2) << "the whole label is one quad";
    const uint32_t versions = AtlasVersions();
    for (int i = 0; i < 5; ++i) world.Frame(1.f / 60.f);
    EXPECT_EQ(AtlasVersions(), versions) << "baked once";
    EXPECT_EQ(Font::RasterizedGlyphCount(), rasterised);

    // Its red run needs a white tint: another tint draws glyphs again, a change of text too.
    text->color = Color::FromBytes(0, 255, 0);
    world.Frame(1.f / 60.f);
    EXPECT_EQ(backend.lastTriangleCount(), 18);
    text->color = Color::White();
    world.Frame(1.f / 60.f);
    EXPECT_EQ(backend.lastTriangleCount(), 2);
    text->text = "Score 1";
    world.Frame(1.f / 60.f);
    EXPECT_EQ(backend.lastTriangleCount(), 12);
    EXPECT_FALSE(text->layout().baked());
}

TEST_F(TextMeshTest, RecordsDrawnTextsAndAnchorsTheBlock) {
    world.Frame(1.f / 60.f);
    EXPECT_TRUE(backend.DrewText("Score 1234"));
    const Rect b = text->localBounds();
    EXPECT_NEAR(b.center().x, 0.f, 1e-4f) << "middle-centre anchor centres the block on the object";
    EXPECT_NEAR(b.center().y, 0.f, 1e-4f);
    text->anchor = TextAnchor::UpperLeft;
    const Rect ul = text->localBounds();
    EXPECT_NEAR(ul.x, 0.f, 1e-4f);
    EXPECT_NEAR(ul.yMax(), 0.f, 1e-4f);
    // One em is fontSize × characterSize / 10 world units.
    EXPECT_NEAR(ul.height, (Font::Default()->ascent() - Font::Default()->descent()) * 0.4f, 1e-4f);
}

}  // namespace
