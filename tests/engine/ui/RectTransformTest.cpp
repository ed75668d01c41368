/*
 * Checks how a rectangle's place and size follow from its parent's size, its anchors, its pivot
 * and its stored offsets, and that reading those values back stays consistent after a change. A
 * table of cases covers the basic layout sums, and the fixture tests then change one input at a
 * time: parent size, local position, pivot, size, scale, rotation or parent. Local positions are
 * measured from the parent's pivot, world corners from the canvas origin at the bottom left, with
 * the canvas centre at 360, 640.
 */
#include <gtest/gtest.h>

#include "UITestSupport.h"

namespace uitest {
namespace {

// A 400 × 300 parent with its pivot in the middle unless a case says otherwise.
struct LayoutCase {
    const char* what;
    // The table fills these fields by position and many share the type Vec2, so a changed order
    // would still compile and quietly mix up inputs and results.
    Vec2 parentPivot;
    Vec2 anchorMin, anchorMax, pivot, sizeDelta, anchored;
    Vec2 localPosition, size;
};

class RectLayout : public UIFixture, public ::testing::WithParamInterface<LayoutCase> {};

// The size is the anchor span times the parent's size, plus sizeDelta. The position starts at the
// point between the two anchors picked by the child's pivot, taken from the parent's pivot, and
// then adds the anchored position. With equal anchors the span is zero and sizeDelta is the size
// itself.
TEST_P(RectLayout, PlacesThePivotFromAnchorsAndSizesFromTheirSpan) {
    const LayoutCase& c = GetParam();
    RectTransform* parent = RectTransform::Create("parent", root);
    parent->SetPivot(c.parentPivot);
    parent->SetSizeDelta({400.f, 300.f});
    RectTransform* child = RectTransform::Create("child", parent);
    child->SetAnchors(c.anchorMin, c.anchorMax);
    child->SetPivot(c.pivot);
    child->SetSizeDelta(c.sizeDelta);
    child->SetAnchoredPosition(c.anchored);
    ExpectNear(child->transform().localPosition(), c.localPosition);
    ExpectNear(child->size(), c.size);
    const Rect r = child->rect();
    // The rectangle is given relative to its own pivot: a 100 × 50 child with pivot 0, 1 starts at
    // 0, -50.
    ExpectNear({r.x, r.y}, {-c.pivot.x * c.size.x, -c.pivot.y * c.size.y});
}

// With a centred pivot the parent runs from -200, -150 to 200, 150, so the top-left anchor is at
// -200, 150 and adding 5, -5 gives -195, 145. With the parent's pivot at the bottom left it runs
// from 0, 0 to 400, 300, so the middle is 200, 150 and the same offset as in the first case gives
// 210, 170. In the horizontal stretch the width is 400 - 40 = 360.
INSTANTIATE_TEST_SUITE_P(Cases, RectLayout,
                         ::testing::Values(LayoutCase{"centred",
                                                      {0.5f, 0.5f},
                                                      {0.5f, 0.5f},
                                                      {0.5f, 0.5f},
                                                      {0.5f, 0.5f},
                                                      {100, 50},
                                                      {10, 20},
                                                      {10, 20},
                                                      {100, 50}},
                                           LayoutCase{"top-left corner",
                                                      {0.5f, 0.5f},
                                                      {0, 1},
                                                      {0, 1},
                                                      {0, 1},
                                                      {100, 50},
                                                      {5, -5},
                                                      {-195, 145},
                                                      {100, 50}},
                                           LayoutCase{"bottom-right corner",
                                                      {0.5f, 0.5f},
                                                      {1, 0},
                                                      {1, 0},
                                                      {1, 0},
                                                      {80, 40},
                                                      {-10, 10},
                                                      {190, -140},
                                                      {80, 40}},
                                           LayoutCase{"horizontal stretch",
                                                      {0.5f, 0.5f},
                                                      {0, 0.5f},
                                                      {1, 0.5f},
                                                      {0.5f, 0.5f},
                                                      {-40, 60},
                                                      {0, 0},
                                                      {0, 0},
                                                      {360, 60}},
                                           LayoutCase{"full stretch, pivot low",
                                                      {0.5f, 0.5f},
                                                      {0, 0},
                                                      {1, 1},
                                                      {0, 0},
                                                      {0, 0},
                                                      {0, 0},
                                                      {-200, -150},
                                                      {400, 300}},
                                           LayoutCase{"stretch with inset",
                                                      {0.5f, 0.5f},
                                                      {0, 0},
                                                      {1, 1},
                                                      {0.5f, 0.5f},
                                                      {-20, -40},
                                                      {3, 4},
                                                      {3, 4},
                                                      {380, 260}},
                                           LayoutCase{"parent pivot bottom-left",
                                                      {0, 0},
                                                      {0.5f, 0.5f},
                                                      {0.5f, 0.5f},
                                                      {0.5f, 0.5f},
                                                      {100, 50},
                                                      {10, 20},
                                                      {210, 170},
                                                      {100, 50}},
                                           LayoutCase{"parent pivot top-right, anchor right edge",
                                                      {1, 1},
                                                      {1, 0.5f},
                                                      {1, 0.5f},
                                                      {1, 0.5f},
                                                      {50, 50},
                                                      {0, 0},
                                                      {0, -150},
                                                      {50, 50}}),
                         [](const auto& info) {
                             std::string n = info.param.what;
                             // Test names may hold just letters, digits and underscores, so
                             // "top-left corner" becomes "top_left_corner". Labels must still
                             // differ after this, since names have to be unique. The cast is
                             // needed because isalnum is undefined for negative char values.
                             for (char& ch : n)
                                 if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return n;
                         });

TEST_F(UIFixture, ParentResizeMovesAnchoredChildrenButKeepsTheirAnchoredPosition) {
    RectTransform* parent = RectTransform::Create("parent", root);
    parent->SetSizeDelta({400.f, 300.f});
    RectTransform* corner = RectTransform::Create("corner", parent);
    corner->SetAnchors({1, 1}, {1, 1});
    corner->SetAnchoredPosition({-10.f, -10.f});
    RectTransform* fill = RectTransform::Create("fill", parent);
    fill->Stretch();

    parent->SetSizeDelta({600.f, 500.f});
    EXPECT_EQ(corner->anchoredPosition(), (Vec2{-10.f, -10.f}));
    // The parent's top-right corner is now at 300, 250 from its centre, and the stored -10, -10 is
    // added to that; before the resize the same offset gave 190, 140.
    ExpectNear(corner->transform().localPosition(), {290.f, 240.f});
    ExpectNear(fill->size(), {600.f, 500.f});
}

TEST_F(UIFixture, LocalPositionWrittenDirectlyBecomesTheAnchoredPosition) {
    // Panels slide by tweening their transform's local y; the layout must follow, not fight.
    RectTransform* parent = RectTransform::Create("parent", root);
    parent->SetSizeDelta({400.f, 300.f});
    RectTransform* top = RectTransform::Create("top", parent);
    top->SetAnchors({0.5f, 1.f}, {0.5f, 1.f});
    top->SetPivot({0.5f, 1.f});
    top->SetSizeDelta({400.f, 80.f});
    const Vec2 shown = top->transform().localPosition();
    EXPECT_EQ(shown, (Vec2{0.f, 150.f}));

    // Moves the panel up by its own height of 80, so its lower edge rests on the parent's top
    // edge. The write has to be turned back into an anchored offset: 230 - 150 = 80.
    top->transform().SetLocalPosition({shown.x, shown.y + top->rect().height});
    EXPECT_EQ(top->anchoredPosition(), (Vec2{0.f, 80.f}));
    ExpectNear(top->transform().localPosition(), {0.f, 230.f});

    // Later layout (every frame, drawn or not) keeps the moved place, relative to the anchors.
    parent->SetSizeDelta({400.f, 500.f});
    world.Frame(1.f / 60.f);
    // The top edge has risen from 150 to 250 and the offset of 80 is kept. A layout that forgot
    // the direct write would give 250 here.
    ExpectNear(top->transform().localPosition(), {0.f, 330.f});
}

TEST_F(UIFixture, PivotChangeKeepsAnchoredPositionAndMovesTheRectangle) {
    RectTransform* rt = RectTransform::Create("box", root);
    rt->SetSizeDelta({100.f, 40.f});
    rt->SetAnchoredPosition({0.f, 0.f});
    rt->SetPivot({0.f, 1.f});
    EXPECT_EQ(rt->anchoredPosition(), (Vec2{0.f, 0.f}));
    // A pivot at the top left puts the whole box below and to the right of it, so y starts at -40.
    // The box moved because the pivot point itself stayed in place.
    EXPECT_EQ(rt->rect(), (Rect{0.f, -40.f, 100.f, 40.f}));
    Vec2 corners[4];
    rt->GetWorldCorners(corners);
    ExpectNear(corners[0], {360.f, 600.f});  // bottom-left
    ExpectNear(corners[2], {460.f, 640.f});  // top-right: the pivot sits at the canvas centre
}

TEST_F(UIFixture, SizeWithCurrentAnchorsAndOffsetsAgreeOnStretchedRectangles) {
    RectTransform* parent = RectTransform::Create("parent", root);
    parent->SetSizeDelta({400.f, 300.f});
    RectTransform* bar = RectTransform::Create("bar", parent);
    bar->SetAnchors({0.f, 0.f}, {1.f, 0.f});
    bar->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 300.f);
    bar->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, 20.f);
    // The anchors span the parent's full width of 400, so a width of 300 is stored as -100. They
    // span no height, so 20 is stored as it is.
    EXPECT_EQ(bar->sizeDelta(), (Vec2{-100.f, 20.f}));
    ExpectNear(bar->size(), {300.f, 20.f});

    RectTransform* inset = RectTransform::Create("inset", parent);
    inset->Stretch();
    inset->SetOffsetMin({10.f, 20.f});
    inset->SetOffsetMax({-30.f, -40.f});
    ExpectNear(inset->size(), {360.f, 240.f});
    ExpectNear(inset->offsetMin(), {10.f, 20.f});
    ExpectNear(inset->offsetMax(), {-30.f, -40.f});
    // The insets leave x from -190 to 170 and y from -130 to 110, and the centred pivot lies
    // midway, at -10, -10. Setting one offset must therefore move the pivot as well as change the
    // size.
    ExpectNear(inset->transform().localPosition(), {-10.f, -10.f});
}

TEST_F(UIFixture, WorldCornersFollowScaleAndRotationAroundThePivot) {
    RectTransform* rt = RectTransform::Create("box", root);
    rt->SetSizeDelta({100.f, 50.f});
    rt->transform().SetLocalScale(0.5f);
    Vec2 c[4];
    rt->GetWorldCorners(c);
    ExpectNear(c[0], {335.f, 627.5f});
    ExpectNear(c[2], {385.f, 652.5f});
    // The scale is put back to 1 first, so that the corners below show the rotation alone.
    rt->transform().SetLocalScale(1.f);
    rt->transform().SetLocalRotation(90.f);
    rt->GetWorldCorners(c);
    // The corner's offset from the pivot turns from -50, -25 to 25, -50. The wider tolerance
    // leaves room for rounding in the sine and cosine.
    ExpectNear(c[0], {385.f, 590.f}, 1e-2f);  // bottom-left turned a quarter counter-clockwise
    // The turned box covers x 335 to 385 and y 590 to 690. This point would miss the unturned box
    // and the next one would hit it, so both fail if the rotation is ignored.
    EXPECT_TRUE(rt->ContainsCanvasPoint({360.f, 685.f}));
    EXPECT_FALSE(rt->ContainsCanvasPoint({405.f, 640.f}));
}

TEST_F(UIFixture, ReparentingKeepsTheWorldPlaceOrTheAnchoredPlaceAsAsked) {
    RectTransform* a = RectTransform::Create("a", root);
    a->SetSizeDelta({200.f, 200.f});
    a->SetAnchoredPosition({-100.f, 0.f});
    RectTransform* b = RectTransform::Create("b", root);
    b->SetSizeDelta({200.f, 200.f});
    b->SetAnchoredPosition({150.f, 0.f});
    RectTransform* item = RectTransform::Create("item", a);
    item->SetAnchoredPosition({10.f, 0.f});

    item->transform().SetParent(&b->transform(), true);
    // Item stays at 260 + 10 = 270 in the world. Its new parent's centre is at 510, so the
    // anchored x has to become 270 - 510 = -240.
    ExpectNear(item->transform().position(), {270.f, 640.f});
    ExpectNear(item->anchoredPosition(), {-240.f, 0.f});

    item->transform().SetParent(&a->transform(), false);
    // With false the stored offset is kept and the world place gives way: under a, whose centre is
    // at 260, item now sits at x 20.
    ExpectNear(item->anchoredPosition(), {-240.f, 0.f});
}

}  // namespace
}  // namespace uitest
