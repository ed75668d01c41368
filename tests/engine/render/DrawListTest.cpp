#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Sprites.h"

using namespace engine;

namespace {

// Two sprites on separate textures, plus one more on the first texture.
struct TwoTextures {
    TextureId a = Textures::Create(Image(8, 8, 0xFFFFFFFFu));
    TextureId b = Textures::Create(Image(8, 8, 0xFFFFFFFFu));
    // One pixel per unit: an 8-pixel sprite is 8 units wide.
    SpriteSettings unit{{0.5f, 0.5f}, 1.f, {}};
    Sprite* onA = Sprites::FromRegion(a, {0, 0, 8, 8}, unit);
    Sprite* onA2 = Sprites::FromRegion(a, {0, 0, 4, 4}, unit);
    Sprite* onB = Sprites::FromRegion(b, {0, 0, 8, 8}, unit);
};

// The first vertex's x of each drawn quad, in drawing order: identifies what was drawn when.
std::vector<float> DrawnOrder(const DrawList& list) {
    std::vector<float> xs;
    const auto& idx = list.sortedIndices();
    for (size_t i = 0; i < idx.size(); i += 6)
        xs.push_back(list.vertices()[static_cast<size_t>(idx[i])].position.x);
    return xs;
}

Affine2D At(float x) { return Affine2D::Translation({x, 0.f}); }

TEST(DrawList, SortsByLayerThenOrderThenSequenceThenSubmission) {
    TwoTextures t;
    DrawList list;
    list.Begin(Affine2D::Identity(), {0, 0, 100, 100});
    // Quads are 8 units wide around a centred pivot: the first vertex's x is position - 4.
    list.AddSprite(*t.onA, At(10.f), Color::White(), {0, 5, 0});
    list.AddSprite(*t.onA, At(20.f), Color::White(), {1, -5, 0});     // higher layer: last
    list.AddSprite(*t.onA, At(30.f), Color::White(), {0, -1, 0});     // lowest order: first
    list.AddSprite(*t.onA, At(40.f), Color::White(), {0, 5, 0});      // ties with 10: after it
    list.AddSprite(*t.onA, At(50.f), Color::White(), {0, 5, 7});      // later sequence: after both
    list.AddSprite(*t.onA, At(60.f), Color::White(), {-1, 100, 99});  // lower layer beats any order
    list.Finish();
    EXPECT_EQ(DrawnOrder(list), (std::vector<float>{56.f, 26.f, 6.f, 36.f, 46.f, 16.f}));
}

TEST(DrawList, MergesConsecutiveSameTextureGeometryIntoOneBatch) {
    TwoTextures t;
    DrawList list;
    list.Begin(Affine2D::Identity(), {0, 0, 100, 100});
    for (int i = 0; i < 50; ++i)
        list.AddSprite(i % 2 ? *t.onA : *t.onA2, At(float(i)), Color::White(), {0, 0, uint32_t(i)});
    list.Finish();
    ASSERT_EQ(list.batches().size(), 1u) << "two sprites of one texture never split a batch";
    EXPECT_EQ(list.batches()[0].indexCount, 50 * 6);
    EXPECT_EQ(list.batches()[0].texture, t.a);
}

TEST(DrawList, SortingGroupsInterleavedTexturesWhenOrdersDiffer) {
    TwoTextures t;
    DrawList list;
    list.Begin(Affine2D::Identity(), {0, 0, 100, 100});
    // A ball and its number, ten times: pictures at order 0, numbers at order 1.
    for (int i = 0; i < 10; ++i) {
        list.AddSprite(*t.onA, At(float(i)), Color::White(), {0, 0, uint32_t(2 * i)});
        list.AddSprite(*t.onB, At(float(i)), Color::White(), {0, 1, uint32_t(2 * i + 1)});
    }
    list.Finish();
    ASSERT_EQ(list.batches().size(), 2u);
    EXPECT_EQ(list.batches()[0].texture, t.a);
    EXPECT_EQ(list.batches()[1].texture, t.b);

    // The same at equal orders must alternate: twenty batches, drawn as submitted.
    list.Begin(Affine2D::Identity(), {0, 0, 100, 100});
    for (int i = 0; i < 10; ++i) {
        list.AddSprite(*t.onA, At(float(i)), Color::White(), {0, 0, uint32_t(2 * i)});
        list.AddSprite(*t.onB, At(float(i)), Color::White(), {0, 0, uint32_t(2 * i + 1)});
    }
    list.Finish();
    EXPECT_EQ(list.batches().size(), 20u);
}

TEST(DrawList, SolidShapesJoinTheBatchOfTheTextureAroundThem) {
    const Sprite& white = Sprites::White();  // on an atlas page, which has a white texel
    const Sprite* disc = Sprites::FromImage(Image(16, 16, 0xFF0000FFu));
    ASSERT_EQ(white.texture, disc->texture) << "sprites share the atlas page";
    DrawList list;
    list.Begin(Affine2D::Identity(), {0, 0, 100, 100});
    list.AddRect({0, 0, 5, 5}, Affine2D::Identity(), Color::Black(),
                 {0, 0, 1});  // before any texture
    list.AddSprite(*disc, At(10.f), Color::White(), {0, 0, 2});
    list.AddRect({0, 0, 5, 5}, Affine2D::Identity(), Color::Black(), {0, 0, 3});
    const Vec2 line[] = {{0.f, 0.f}, {5.f, 5.f}, {10.f, 0.f}};
    list.AddPolyline(line, 3, 1.f, 1.f, Color::White(), Color::White(), Affine2D::Identity(),
                     {0, 0, 4});
    list.AddSprite(*disc, At(20.f), Color::White(), {0, 0, 5});
    list.Finish();
    ASSERT_EQ(list.batches().size(), 1u);
    EXPECT_EQ(list.batches()[0].texture, disc->texture);
    const Vec2 solid = Textures::SolidTexel(disc->texture);
    EXPECT_EQ(list.vertices()[0].uv, solid) << "solid geometry samples the page's white texel";
}

TEST(DrawList, ClipChangesSplitBatchesAndClipsAreInWindowPixels) {
    TwoTextures t;
    DrawList list;
    list.Begin(Affine2D::Scale({2.f, 2.f}), {0, 0, 200, 200});
    list.AddSprite(*t.onA, At(10.f), Color::White(), {});
    list.PushClip({10.f, 10.f, 20.f, 30.f});
    list.AddSprite(*t.onA, At(20.f), Color::White(), {});
    list.PopClip();
    list.AddSprite(*t.onA, At(30.f), Color::White(), {});
    list.Finish();
    ASSERT_EQ(list.batches().size(), 3u);
    EXPECT_EQ(list.batches()[0].clip, (RectInt{0, 0, 200, 200}));
    EXPECT_EQ(list.batches()[1].clip, (RectInt{20, 20, 40, 60}));
    EXPECT_EQ(list.batches()[2].clip, (RectInt{0, 0, 200, 200}));
}

TEST(DrawList, SpriteQuadFollowsPivotFlipAndTransform) {
    TwoTextures t;
    Sprite s = *t.onB;
    s.pivot = {0.f, 0.f};
    s.pixelsPerUnit = 8.f;  // one unit square
    DrawList list;
    list.Begin(Affine2D::Identity(), {0, 0, 100, 100});
    list.AddSprite(s, Affine2D::TRS({5.f, 5.f}, 90.f, {2.f, 3.f}), Color::White(), {},
                   /*flipX=*/true);
    list.Finish();
    const auto& v = list.vertices();
    ASSERT_EQ(v.size(), 4u);
    // Bottom-left at the pivot; bottom-right is local (2, 0) turned a quarter: (0, 2).
    EXPECT_NEAR(v[0].position.x, 5.f, 1e-5f);
    EXPECT_NEAR(v[0].position.y, 5.f, 1e-5f);
    EXPECT_NEAR(v[1].position.x, 5.f, 1e-5f);
    EXPECT_NEAR(v[1].position.y, 7.f, 1e-5f);
    EXPECT_NEAR(v[3].position.x, 2.f, 1e-5f) << "local (0, 3) turned a quarter is (-3, 0)";
    EXPECT_FLOAT_EQ(v[0].uv.x, s.uvMax.x)
        << "flipped: the left corner takes the right edge of the picture";
}

TEST(DrawList, SlicedSpriteKeepsCornersAndStretchesTheMiddle) {
    const Sprite* base = Sprites::FromImage(Image(30, 30, 0xFFFFFFFFu));
    Sprite s = *base;
    s.border = {10.f, 10.f, 10.f, 10.f};
    DrawList list;
    list.Begin(Affine2D::Identity(), {0, 0, 1000, 1000});
    list.AddSlicedSprite(s, {0.f, 0.f, 200.f, 100.f}, Affine2D::Identity(), Color::White(), {},
                         1.f);
    list.Finish();
    const auto& v = list.vertices();
    ASSERT_EQ(v.size(), 16u);
    EXPECT_FLOAT_EQ(v[1].position.x, 10.f);
    EXPECT_FLOAT_EQ(v[2].position.x, 190.f);
    EXPECT_FLOAT_EQ(v[4].position.y, 10.f);
    EXPECT_FLOAT_EQ(v[8].position.y, 90.f);
    EXPECT_EQ(list.sortedIndices().size(), 54u);
    // Borders larger than the rectangle shrink to meet in the middle.
    list.Begin(Affine2D::Identity(), {0, 0, 1000, 1000});
    list.AddSlicedSprite(s, {0.f, 0.f, 10.f, 10.f}, Affine2D::Identity(), Color::White(), {}, 1.f);
    list.Finish();
    EXPECT_FLOAT_EQ(list.vertices()[1].position.x, 5.f);
    EXPECT_FLOAT_EQ(list.vertices()[2].position.x, 5.f);
}

class RenderSystemTest : public ::testing::Test {
  protected:
    World world;
    RenderSystem& rs = world.System<RenderSystem>();
    void SetUp() override {
        rs.SetWindowSize({720, 1280});
        GameObject* cam = GameObject::Create("Main Camera");
        cam->tag = "MainCamera";
        cam->AddComponent<Camera>();
    }
    SpriteRenderer* Add(const Sprite* sprite, Vec2 at, int order, GameObject* parent = nullptr) {
        GameObject* go = GameObject::Create("S", parent);
        go->transform().SetLocalPosition(at);
        auto* sr = go->AddComponent<SpriteRenderer>();
        sr->sprite = sprite;
        sr->sortingOrder = order;
        return sr;
    }
};

TEST_F(RenderSystemTest, DrawsOnlyEnabledRenderersOnActiveObjects) {
    const Sprite* s = Sprites::FromImage(Image(10, 10, 0xFFFFFFFFu));
    SpriteRenderer* a = Add(s, {0.f, 0.f}, 0);
    SpriteRenderer* b = Add(s, {1.f, 0.f}, 0);
    SpriteRenderer* c = Add(s, {2.f, 0.f}, 0);
    b->SetEnabled(false);
    c->gameObject()->SetActive(false);
    rs.BuildFrame();
    EXPECT_EQ(rs.worldList().triangleCount(), 2);
    b->SetEnabled(true);
    c->gameObject()->SetActive(true);
    Destroy(a->gameObject());
    world.Frame(1.f / 60.f);
    rs.BuildFrame();
    EXPECT_EQ(rs.worldList().triangleCount(), 4);
    EXPECT_EQ(rs.rendererCount(), 2);
}

// Headless runs never build a frame, so the registry must stay bounded by itself.
TEST_F(RenderSystemTest, RegistryStaysBoundedWithoutDrawing) {
    const Sprite* s = Sprites::FromImage(Image(10, 10, 0xFFFFFFFFu));
    SpriteRenderer* first = Add(s, {0.f, 0.f}, 0);
    SpriteRenderer* keep = Add(s, {1.f, 0.f}, 0);
    SpriteRenderer* toggled = Add(s, {2.f, 0.f}, 0);
    size_t peak = 0;
    for (int cycle = 0; cycle < 20000; ++cycle) {
        SpriteRenderer* shot = Add(s, {3.f, 0.f}, 0);
        toggled->SetEnabled(cycle % 2 == 0);
        Destroy(shot->gameObject());
        world.Frame(1.f / 60.f);
        peak = std::max(peak, rs.rendererSlots());
    }
    EXPECT_LE(peak, 200u);
    EXPECT_EQ(rs.rendererCount(), 2);  // `toggled` ends disabled
    // Compaction keeps creation order: equal keys still draw first, keep, toggled.
    toggled->SetEnabled(true);
    rs.BuildFrame();
    EXPECT_EQ(rs.rendererSlots(), 3u);
    const auto& idx = rs.worldList().sortedIndices();
    ASSERT_EQ(idx.size(), 18u);
    std::vector<float> xs;
    for (size_t i = 0; i < idx.size(); i += 6)
        xs.push_back(rs.worldList().vertices()[static_cast<size_t>(idx[i])].position.x);
    EXPECT_TRUE(std::is_sorted(xs.begin(), xs.end()));
    EXPECT_TRUE(first->isVisible() && keep->isVisible());
}

TEST_F(RenderSystemTest, ChildUnderRotatedScaledParentIsPlacedLikeItsTransform) {
    const Sprite* s = Sprites::FromImage(Image(100, 100, 0xFFFFFFFFu));  // one unit
    GameObject* parent = GameObject::Create("P");
    parent->transform().SetLocalPosition({1.f, 1.f});
    parent->transform().SetLocalRotation(90.f);
    parent->transform().SetLocalScale(2.f);
    SpriteRenderer* child = Add(s, {1.f, 0.f}, 0, parent);
    rs.BuildFrame();
    const Vec2 centreWorld = child->transform().position();  // (1, 3)
    EXPECT_NEAR(centreWorld.y, 3.f, 1e-5f);
    const Rect b = child->bounds();
    EXPECT_NEAR(b.center().x, centreWorld.x, 1e-4f);
    EXPECT_NEAR(b.center().y, centreWorld.y, 1e-4f);
    EXPECT_NEAR(b.width, 2.f, 1e-4f);
    // The drawn quad's centre in window pixels is the camera's view of the child's position.
    const auto& v = rs.worldList().vertices();
    ASSERT_EQ(v.size(), 4u);
    const Vec2 mid = (v[0].position + v[2].position) * 0.5f;
    const Affine2D view = Camera::WorldToWindow({0.f, 0.f}, 5.f, rs.viewport());
    EXPECT_NEAR(mid.x, view.Apply(centreWorld).x, 1e-3f);
    EXPECT_NEAR(mid.y, view.Apply(centreWorld).y, 1e-3f);
}

TEST_F(RenderSystemTest, LineRendererUsesLocalOrWorldPoints) {
    GameObject* go = GameObject::Create("L");
    go->transform().SetLocalPosition({2.f, 0.f});
    auto* line = go->AddComponent<LineRenderer>();
    line->SetPositions({{0.f, 0.f}, {0.f, 1.f}});
    line->SetWidth(0.5f);
    const Affine2D view = Camera::WorldToWindow({0.f, 0.f}, 5.f, rs.viewport());
    rs.BuildFrame();
    ASSERT_EQ(rs.worldList().vertices().size(), 4u);
    EXPECT_NEAR(rs.worldList().vertices()[0].position.x, view.Apply({-0.25f, 0.f}).x, 1e-3f);
    line->useWorldSpace = false;
    rs.BuildFrame();
    EXPECT_NEAR(rs.worldList().vertices()[0].position.x, view.Apply({1.75f, 0.f}).x, 1e-3f);
    line->SetPositionCount(1);
    rs.BuildFrame();
    EXPECT_EQ(rs.worldList().triangleCount(), 0) << "one point draws nothing";
}

}  // namespace
