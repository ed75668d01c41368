/*
 * Sends taps, raw pointer calls and touch input at a small canvas and checks who receives the
 * press, release, click or drag. A pointer is first matched to the topmost graphic that accepts
 * it, then the event goes up the hierarchy to a component that handles it. Listeners raise
 * counters that run on through a case, so an expected value includes the earlier taps. The last
 * two cases go through Input instead and need BeginFrame, then the pointer calls, then a world
 * frame, in that order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UITestSupport.h"
#include "engine/platform/Input.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"

namespace uitest {
namespace {

const Vec2 kCentre{360.f, 640.f};

TEST_F(UIFixture, LaterSiblingIsOnTopAndReorderingChangesWhoClicks) {
    int a = 0, b = 0;
    Button* first = MakeButton("a", kCentre, {200, 200}, &a);
    MakeButton("b", kCentre + Vec2{50, 0}, {200, 200}, &b);
    Tap(kCentre);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 1);
    first->transform().SetAsLastSibling();
    Tap(kCentre);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 1);
    // x 490 is past a's right edge at 460 but inside b, which ends at 510, so b is clicked
    // although a is now in front.
    Tap(kCentre + Vec2{130, 0});  // only b reaches there
    EXPECT_EQ(b, 2);
}

TEST_F(UIFixture, PressOnAChildGraphicReachesTheButtonAbove) {
    int clicks = 0;
    Button* button = MakeButton("button", kCentre, {200, 100}, &clicks);
    Picture("label", kCentre, {150, 60}, button->rectTransform());
    // The raycast yields the label itself, not the button; the click below counts because the
    // press is passed up from the child to its parent.
    EXPECT_EQ(events->Raycast(kCentre),
              RectTransform::Of(button->gameObject())->transform().GetChild(0)->gameObject());
    Tap(kCentre);
    EXPECT_EQ(clicks, 1);
}

TEST_F(UIFixture, HigherSortOrderCanvasIsOnTopWhateverTheCreationOrder) {
    int low = 0, high = 0;
    Canvas* top = Canvas::Create("top", 5);
    MakeButton("high", kCentre, {100, 100}, &high, top->rectTransform());
    Canvas* bottom = Canvas::Create("bottom", -1);
    MakeButton("low", kCentre, {100, 100}, &low, bottom->rectTransform());
    Tap(kCentre);
    EXPECT_EQ(high, 1);
    EXPECT_EQ(low, 0);
    top->SetSortOrder(-2);
    Tap(kCentre);
    EXPECT_EQ(low, 1);
}

TEST_F(UIFixture, InactiveDisabledAndNonTargetGraphicsLetPointersThrough) {
    int behind = 0;
    MakeButton("behind", kCentre, {300, 300}, &behind);
    Image* cover = Picture("cover", kCentre, {300, 300});
    // Takes the running total of clicks on the button behind, so a blocked tap repeats the
    // previous number. Each switch is put back before the next is tried, which leaves a single
    // cause for a tap that gets through.
    const auto expectBehindClicks = [&](int n, const char* why) {
        Tap(kCentre);
        EXPECT_EQ(behind, n) << why;
    };
    expectBehindClicks(0, "an image on top blocks");
    cover->SetRaycastTarget(false);
    expectBehindClicks(1, "not a raycast target");
    cover->SetRaycastTarget(true);
    cover->SetEnabled(false);
    expectBehindClicks(2, "disabled graphic");
    cover->SetEnabled(true);
    cover->gameObject()->SetActive(false);
    expectBehindClicks(3, "inactive object");
    cover->gameObject()->SetActive(true);
    cover->SetColor(Color::Clear());
    expectBehindClicks(3, "a transparent image still blocks, as in Unity");
}

TEST_F(UIFixture, CanvasGroupsBlockOrPassRaycastsAndGateInteraction) {
    int behind = 0, inGroup = 0;
    MakeButton("behind", kCentre, {300, 300}, &behind);
    RectTransform* panel = Box("panel", kCentre, {300, 300});
    CanvasGroup* group = panel->gameObject()->AddComponent<CanvasGroup>();
    Button* button = MakeButton("button", kCentre, {100, 100}, &inGroup, panel);

    group->SetAlpha(0.f);
    Tap(kCentre);
    EXPECT_EQ(inGroup, 1) << "alpha alone does not stop input";

    group->SetInteractable(false);
    EXPECT_FALSE(button->IsInteractable());
    Tap(kCentre);
    EXPECT_EQ(inGroup, 1);
    EXPECT_EQ(behind, 0) << "a non-interactable group still takes the pointer";

    // The group is still non-interactable here, so the raycast switch alone lets the tap reach the
    // button behind.
    group->SetBlocksRaycasts(false);
    Tap(kCentre);
    EXPECT_EQ(behind, 1) << "the pointer passes through the group's subtree";
    EXPECT_EQ(events->Raycast(kCentre)->name, "behind");
}

TEST_F(UIFixture, NonInteractableButtonTakesThePressButSendsNothing) {
    int behind = 0, clicks = 0, downs = 0;
    MakeButton("behind", kCentre, {300, 300}, &behind);
    Button* b = MakeButton("b", kCentre, {100, 100}, &clicks);
    b->onPointerDown.AddListener([&] { ++downs; });
    b->SetInteractable(false);
    Tap(kCentre);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(downs, 0);
    EXPECT_EQ(behind, 0);
    b->SetInteractable(true);
    Tap(kCentre);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(downs, 1);
}

TEST_F(UIFixture, ClickNeedsDownAndUpOnTheSameButton) {
    int a = 0, b = 0, aUps = 0;
    Button* ba = MakeButton("a", {200, 640}, {100, 100}, &a);
    MakeButton("b", {500, 640}, {100, 100}, &b);
    ba->onPointerUp.AddListener([&] { ++aUps; });

    events->PointerDown(0, {200, 640});
    events->PointerUp(0, {500, 640});
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 0);
    EXPECT_EQ(aUps, 1) << "the pressed button hears the release wherever it happens";

    events->PointerDown(0, {200, 640});
    events->PointerMove(0, {400, 640});  // out and back: no drag receiver, still a click
    events->PointerMove(0, {205, 640});
    events->PointerUp(0, {205, 640});
    EXPECT_EQ(a, 1);

    // Pointer 1 goes down and up while pointer 0 is still held, so the pressed button has to be
    // remembered per pointer id or one of the two clicks would be lost.
    events->PointerDown(0, {500, 640});
    events->PointerDown(1, {200, 640});  // a second finger is its own press
    events->PointerUp(1, {200, 640});
    events->PointerUp(0, {500, 640});
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 1);

    events->PointerDown(0, {200, 640});
    events->PointerCancel(0);
    EXPECT_EQ(a, 2) << "a cancelled press never clicks";
}

TEST_F(UIFixture, EventTriggerHearsPressAndReleaseBesideTheButton) {
    int clicks = 0;
    std::vector<std::string> log;
    Button* b = MakeButton("b", kCentre, {100, 100}, &clicks);
    auto* trigger = b->gameObject()->AddComponent<EventTrigger>();
    trigger->AddListener(PointerEventType::PointerDown,
                         [&](PointerEventData&) { log.push_back("down"); });
    trigger->AddListener(PointerEventType::PointerUp,
                         [&](PointerEventData&) { log.push_back("up"); });
    events->PointerDown(0, kCentre);
    events->PointerUp(0, kCentre + Vec2{300, 0});  // released elsewhere: up, no click
    // Both gestures add a pair to the log, but this tap alone adds a click: the first release, at
    // x 660, was outside the button, which ends at 410.
    Tap(kCentre);
    EXPECT_EQ(log, (std::vector<std::string>{"down", "up", "down", "up"}));
    EXPECT_EQ(clicks, 1);
}

// A 400 × 300 scroll view with wider content holding a button.
struct ScrollView {
    ScrollRect* scroll;
    RectTransform* content;
    Button* button;
};

// Builds the view in the middle of root. With 1200 of content in a 400 wide view, the content's x
// can run from 0 down to -800 before an edge shows. The click listener keeps the pointer it is
// given, so the counter must outlive the presses sent by the caller.
ScrollView MakeScrollView(UIFixture& f, RectTransform* root, int* clicks) {
    RectTransform* view = RectTransform::Create("view", root);
    view->SetSizeDelta({400, 300});
    view->gameObject()->AddComponent<Image>();
    view->gameObject()->AddComponent<RectMask2D>();
    auto* scroll = view->gameObject()->AddComponent<ScrollRect>();
    RectTransform* content = RectTransform::Create("content", view);
    // With anchor and pivot both at the left middle, the anchored x is the distance between the
    // two left edges, so the tests can read it as the scroll offset.
    content->SetAnchors({0, 0.5f}, {0, 0.5f});
    content->SetPivot({0, 0.5f});
    content->SetSizeDelta({1200, 300});
    content->SetAnchoredPosition({0, 0});
    scroll->SetContent(content);
    scroll->vertical = false;
    Image* pic = RectTransform::Create("button", content)->gameObject()->AddComponent<Image>();
    pic->rectTransform()->SetSizeDelta({100, 100});
    pic->rectTransform()->SetAnchors({0, 0.5f}, {0, 0.5f});
    pic->rectTransform()->SetAnchoredPosition({200, 0});  // at the view's centre
    Button* b = pic->gameObject()->AddComponent<Button>();
    b->onClick.AddListener([clicks] { ++*clicks; });
    (void)f;
    return {scroll, content, b};
}

TEST_F(UIFixture, DragThatStartsOnAButtonScrollsInsteadOfClicking) {
    int clicks = 0, ups = 0;
    ScrollView sv = MakeScrollView(*this, root, &clicks);
    sv.button->onPointerUp.AddListener([&] { ++ups; });
    world.Frame(1.f / 60.f);
    events->PointerDown(0, kCentre);
    EXPECT_TRUE(sv.button->isPressed());
    events->PointerMove(0, kCentre - Vec2{5, 0});  // under the threshold: still a press
    EXPECT_EQ(ups, 0);
    events->PointerMove(0, kCentre - Vec2{60, 0});
    EXPECT_EQ(ups, 1) << "the press is handed over to the scroll view";
    EXPECT_TRUE(sv.scroll->dragging());
    // The content follows the whole distance from the press, not just the part after the small
    // first move, which would give -55.
    EXPECT_FLOAT_EQ(sv.content->anchoredPosition().x, -60.f);
    // The button has moved with the content to x 300, so this release lands right on it; the click
    // is withheld because of the drag, not because of a miss.
    events->PointerUp(0, kCentre - Vec2{60, 0});
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(sv.scroll->dragging());
}

TEST_F(UIFixture, PressOnlyTriggerInsideAScrollViewLeavesTheDragToIt) {
    int clicks = 0, downs = 0;
    ScrollView sv = MakeScrollView(*this, root, &clicks);
    auto* trigger = sv.button->gameObject()->AddComponent<EventTrigger>();
    // Listening for presses alone must not make the trigger a drag receiver, or it would take the
    // drag from the scroll view and the content would stay at 0.
    trigger->AddListener(PointerEventType::PointerDown, [&](PointerEventData&) { ++downs; });
    world.Frame(1.f / 60.f);
    events->PointerDown(0, kCentre);
    events->PointerMove(0, kCentre - Vec2{80, 0});
    events->PointerUp(0, kCentre - Vec2{80, 0});
    EXPECT_EQ(downs, 1);
    EXPECT_FLOAT_EQ(sv.content->anchoredPosition().x, -80.f);
}

TEST_F(UIFixture, ScrollViewDragStretchesPastTheEdgeAndSpringsBack) {
    int clicks = 0;
    ScrollView sv = MakeScrollView(*this, root, &clicks);
    world.Frame(1.f / 60.f);
    events->PointerDown(0, kCentre);
    events->PointerMove(0, kCentre + Vec2{200, 0});
    const float stretched = sv.content->anchoredPosition().x;
    EXPECT_GT(stretched, 0.f);
    EXPECT_LT(stretched, 100.f) << "rubber band: far less than the finger moved";
    events->PointerUp(0, kCentre + Vec2{200, 0});
    world.RunFrames(60);
    EXPECT_NEAR(sv.content->anchoredPosition().x, 0.f, 0.5f);
}

TEST_F(UIFixture, MaskKeepsPointersOutsideItFromItsChildren) {
    int clicks = 0;
    ScrollView sv = MakeScrollView(*this, root, &clicks);
    // The button's centre goes to x 10 (160 - 350 + 200), still on the canvas, while the view
    // begins at 160. Without the mask the tap below would click it.
    sv.content->SetAnchoredPosition({-350, 0});  // the button now lies left of the view
    Tap(kCentre - Vec2{350, 0});
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(events->Raycast(kCentre - Vec2{350, 0}), nullptr);
}

// Records what the game would see of the UI from its own Update (before the UI dispatches).
struct FingerProbe : Behaviour {
    std::vector<int> began;
    void Update() override {
        // Adds one entry per frame in which a touch exists; frames without touches add nothing, so
        // the length of the list matters as well as its values.
        if (auto* es = ui::EventSystem::Current())
            if (Input::touchCount() > 0)
                began.push_back(es->PressBeganOnUI(Input::GetTouch(0).fingerId) ? 1 : 0);
    }
};

TEST_F(UIFixture, GameCodeCanTellFingersThatStartedOnTheUI) {
    int clicks = 0;
    MakeButton("b", {360, 1200}, {200, 100}, &clicks);
    auto* probe = GameObject::Create("probe")->AddComponent<FingerProbe>();
    world.Frame(1.f / 60.f);

    // Screen pixels equal canvas units with the default 720 × 1280 viewport.
    Input::BeginFrame();
    Input::PointerDown(Input::Source::Touch, 1, {360, 1200});
    world.Frame(1.f / 60.f);
    Input::BeginFrame();
    Input::PointerMove(Input::Source::Touch, 1, {360, 300});  // onto the play field, still held
    world.Frame(1.f / 60.f);
    EXPECT_TRUE(events->PressBeganOnUI(0));
    EXPECT_FALSE(events->IsPointerOverUI(0));
    Input::BeginFrame();
    Input::PointerUp(Input::Source::Touch, 1, {360, 300});
    world.Frame(1.f / 60.f);

    Input::BeginFrame();
    // The first finger has lifted, so the new touch gets finger id 0 again, and its answer must
    // not be left over from the earlier press.
    Input::PointerDown(Input::Source::Touch, 1, {360, 300});
    world.Frame(1.f / 60.f);
    EXPECT_FALSE(events->PressBeganOnUI(0));

    // The entries stand for press, move, release and second press. The first 1 shows the question
    // is answered before the UI has dispatched that press; the third shows an ended touch is still
    // listed in its last frame.
    EXPECT_EQ(probe->began, (std::vector<int>{1, 1, 1, 0}));
    EXPECT_EQ(clicks, 0);
}

TEST_F(UIFixture, TouchesFromInputClickButtons) {
    int clicks = 0;
    MakeButton("b", {360, 1200}, {200, 100}, &clicks);
    Input::BeginFrame();
    Input::PointerDown(Input::Source::Touch, 3, {360, 1200});
    Input::PointerUp(Input::Source::Touch, 3, {360, 1200});  // within one frame
    world.Frame(1.f / 60.f);
    // A second frame without new input leaves time for the click to arrive; the test does not fix
    // which of the two frames delivers it.
    Input::BeginFrame();
    world.Frame(1.f / 60.f);
    EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace uitest
