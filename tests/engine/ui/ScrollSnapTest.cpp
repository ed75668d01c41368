#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "UITestSupport.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollSnap.h"

namespace uitest {
namespace {

const Vec2 kCentre{360.f, 640.f};
constexpr float kPage = 600.f;
constexpr float kFrame = 1.f / 60.f;

// A 600 × 400 paged list of four pages in the middle of the canvas, with its events logged.
class ScrollSnapTest : public UIFixture {
  protected:
    void SetUp() override {
        UIFixture::SetUp();
        RectTransform* view = RectTransform::Create("list", root);
        view->SetSizeDelta({kPage, 400.f});
        view->gameObject()->AddComponent<Image>()->SetColor(Color::Clear());  // takes the drags
        view->gameObject()->AddComponent<RectMask2D>();
        snap = view->gameObject()->AddComponent<ScrollSnap>();
        content = RectTransform::Create("content", view);
        snap->SetContent(content);
        for (int i = 0; i < 4; ++i)
            RectTransform::Create("page", content)->gameObject()->AddComponent<Image>();
        snap->OnPageChangeStart.AddListener([this] { ++starts; });
        snap->OnPageChangeEnd.AddListener([this](int page) { ends.push_back(page); });
        snap->OnScroll.AddListener([this](float p) { scrolls.push_back(p); });
        world.Frame(kFrame);  // first frame: the pages are laid out
    }

    float contentX() const { return content->anchoredPosition().x; }
    // Moves a held pointer by `dx` in `steps` frames.
    void DragBy(float dx, int steps) {
        for (int i = 1; i <= steps; ++i) {
            events->PointerMove(
                0, {_x + dx * static_cast<float>(i) / static_cast<float>(steps), kCentre.y});
            world.Frame(kFrame);
        }
        _x += dx;
    }
    void Press() {
        _x = kCentre.x;
        events->PointerDown(0, kCentre);
    }
    void Release() { events->PointerUp(0, {_x, kCentre.y}); }
    void Hold(int frames) { world.RunFrames(frames, kFrame); }
    // Runs until the list rests (at most two seconds).
    void Settle() {
        for (int i = 0; i < 120 && snap->moving(); ++i) world.Frame(kFrame);
        world.Frame(kFrame);
    }

    ScrollSnap* snap = nullptr;
    RectTransform* content = nullptr;
    int starts = 0;
    std::vector<int> ends;
    std::vector<float> scrolls;
    float _x = 0.f;
};

TEST_F(ScrollSnapTest, LaysPagesOutSideBySideOneViewApart) {
    EXPECT_EQ(snap->pageCount(), 4);
    EXPECT_FLOAT_EQ(snap->pageWidth(), kPage);
    ASSERT_EQ(snap->ChildObjects().size(), 4u);
    for (int i = 0; i < 4; ++i) {
        const RectTransform* page = RectTransform::Of(snap->ChildObjects()[static_cast<size_t>(i)]);
        EXPECT_FLOAT_EQ(page->transform().localPosition().x, kPage * static_cast<float>(i));
        EXPECT_EQ(page->size(), (Vec2{kPage, 400.f}));
    }
    EXPECT_EQ(snap->CurrentPage(), 0);
    EXPECT_EQ(snap->CurrentPageObject(), snap->ChildObjects()[0]);
    // The resting page's centre is the middle of the view: content x + page x + width / 2 = 0.
    snap->SetCurrentPage(2);
    const float x0 = content->transform().localPosition().x;
    const float px = snap->CurrentPageObject()->transform().localPosition().x;
    EXPECT_FLOAT_EQ(x0 + px + kPage * 0.5f, 0.f);
    EXPECT_EQ(starts, 0);
    EXPECT_TRUE(ends.empty()) << "a jump is silent";
}

TEST_F(ScrollSnapTest, SlowDragPastHalfAPageSnapsToTheNextOne) {
    Press();
    DragBy(-0.6f * kPage, 20);
    Hold(40);  // the finger stops: no flick left in it
    Release();
    Settle();
    EXPECT_EQ(snap->CurrentPage(), 1);
    EXPECT_FLOAT_EQ(contentX(), -kPage);
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(ends, (std::vector<int>{1}));
}

TEST_F(ScrollSnapTest, SmallSlowDragSnapsBack) {
    snap->SetCurrentPage(1);
    Press();
    DragBy(0.3f * kPage, 20);
    Hold(40);
    Release();
    Settle();
    EXPECT_EQ(snap->CurrentPage(), 1);
    EXPECT_FLOAT_EQ(contentX(), -kPage);
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(ends, (std::vector<int>{1}));
}

TEST_F(ScrollSnapTest, QuickShortFlickMovesOnePage) {
    Press();
    DragBy(0.15f * kPage, 3);  // to the right: back towards page 0 from page 1...
    Release();
    Settle();
    EXPECT_EQ(snap->CurrentPage(), 0) << "...but there is no page before the first";
    Press();
    DragBy(-0.15f * kPage, 3);
    Release();
    Settle();
    EXPECT_EQ(snap->CurrentPage(), 1);
    EXPECT_EQ(ends, (std::vector<int>{0, 1}));
}

TEST_F(ScrollSnapTest, EventsWhileDragging) {
    Press();
    DragBy(-0.7f * kPage, 10);
    EXPECT_EQ(starts, 1) << "the change starts with the drag";
    EXPECT_TRUE(ends.empty());
    EXPECT_EQ(snap->CurrentPage(), 1) << "while dragging: the nearest page";
    EXPECT_GE(scrolls.size(), 9u) << "a position report in every frame that moved";
    EXPECT_GT(scrolls.back(), 0.2f);
    EXPECT_LT(scrolls.back(), 0.25f);  // 0.7 page of 3
    DragBy(0.5f * kPage, 10);          // change of mind mid-drag: still one change
    Hold(40);
    Release();
    Settle();
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(ends, (std::vector<int>{0}));
    EXPECT_FLOAT_EQ(scrolls.back(), 0.f);
}

TEST_F(ScrollSnapTest, NextScreenMovesOnePageWithOneStartAndOneEnd) {
    snap->NextScreen();
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(snap->CurrentPage(), 1) << "the page it heads for, at once";
    world.Frame(kFrame);
    snap->NextScreen();  // asked again on the way: goes one further, still one change
    Settle();
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(ends, (std::vector<int>{2}));
    EXPECT_FLOAT_EQ(contentX(), -2.f * kPage);

    snap->PreviousScreen();
    Settle();
    EXPECT_EQ(snap->CurrentPage(), 1);
    EXPECT_EQ(starts, 2);
    EXPECT_EQ(ends, (std::vector<int>{2, 1}));
}

TEST_F(ScrollSnapTest, PagingPastEitherEndDoesNothing) {
    snap->PreviousScreen();
    snap->SetCurrentPage(3);
    snap->NextScreen();
    snap->GoToScreen(7);
    snap->GoToScreen(3);
    Settle();
    EXPECT_EQ(starts, 0);
    EXPECT_TRUE(ends.empty());
    EXPECT_EQ(snap->CurrentPage(), 3);
}

TEST_F(ScrollSnapTest, SnapTakesAFractionOfASecond) {
    snap->GoToScreen(1);
    world.RunFrames(30, kFrame);  // half a second
    EXPECT_EQ(ends, (std::vector<int>{1}));
    EXPECT_FLOAT_EQ(contentX(), -kPage);
}

TEST_F(ScrollSnapTest, DraggingBeyondTheFirstPageStretchesAndComesBack) {
    Press();
    DragBy(0.5f * kPage, 10);
    EXPECT_GT(contentX(), 0.f);
    EXPECT_LT(contentX(), 0.25f * kPage) << "rubber band past the first page";
    Release();
    Settle();
    EXPECT_EQ(snap->CurrentPage(), 0);
    EXPECT_FLOAT_EQ(contentX(), 0.f);
    EXPECT_EQ(ends, (std::vector<int>{0}));
}

TEST_F(ScrollSnapTest, HiddenMidMoveComesBackAtRestOnItsTarget) {
    snap->GoToScreen(2);
    world.Frame(kFrame);
    snap->gameObject()->SetActive(false);
    snap->gameObject()->SetActive(true);
    EXPECT_FALSE(snap->moving());
    EXPECT_EQ(snap->CurrentPage(), 2);
    EXPECT_FLOAT_EQ(contentX(), -2.f * kPage);
}

}  // namespace
}  // namespace uitest
