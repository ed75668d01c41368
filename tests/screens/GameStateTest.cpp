/*
 * Checks how a screen state opens and closes: a top and a bottom bar slide over the screen's edges
 * while a centre panel fades. A small state is built under a canvas from chosen panels, one frame
 * runs so that it hides them, and the world is then stepped while bar positions, alpha, the active
 * flag and the count of appear sounds are read. The panel pointers are shared by the builder and
 * the readers, so a test that builds more than once has to clear them first. The last test covers
 * the cached controller lookup.
 */
#include <gtest/gtest.h>

#include "ScreensFixture.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "screens/GameState.h"

using engine::ui::CanvasGroup;
using engine::ui::RectTransform;

namespace {

// The heights differ, so a bar moved by the other one's height ends in a wrong place: hidden, the
// top stands at 640 + 200 = 840 and the bottom at -640 - 150 = -790.
constexpr float kTopHeight = 200.f;
constexpr float kBottomHeight = 150.f;
// Where the bars stand when shown, flush with the screen's top and bottom edges: local y in the
// full-screen state, whose origin is the screen's centre.
constexpr float kTopShown = 640.f;
constexpr float kBottomShown = -640.f;

struct Panels {
    bool top = true, bottom = true, center = true;
};

class GameStateTest : public ScreensFixture {
  protected:
    // A full-screen state under a canvas with the chosen panels; its first frame has run.
    void Build(Panels panels = {}) {
        {
            // The scope closes before the frame below runs, so that frame finds the state
            // complete, with its panels assigned.
            engine::World::BuildScope scope(world);
            RectTransform* canvas = engine::ui::Canvas::Create("Canvas")->rectTransform();
            RectTransform* root = RectTransform::Create("State", canvas);
            root->Stretch();
            state = root->gameObject()->AddComponent<GameState>();
            if (panels.top) {
                top = Band("Top", root, {0.f, 1.f}, kTopHeight);
                state->Top = top;
            }
            if (panels.bottom) {
                bottom = Band("Bottom", root, {0.f, 0.f}, kBottomHeight);
                state->Bottom = bottom;
            }
            if (panels.center) {
                RectTransform* c = RectTransform::Create("Center", root);
                c->Stretch();
                group = c->gameObject()->AddComponent<CanvasGroup>();
                state->Center = c;
            }
        }
        RunFrames(1);
    }
    static RectTransform* Band(const char* name, RectTransform* parent, engine::Vec2 edge,
                               float height) {
        RectTransform* rt = RectTransform::Create(name, parent);
        // Anchors and pivot share one edge, so the local y is that edge whatever the height: 640
        // for the top, -640 for the bottom.
        rt->SetAnchors({0.f, edge.y}, {1.f, edge.y});
        rt->SetPivot({0.5f, edge.y});
        rt->SetSizeDelta({0.f, height});
        rt->SetAnchoredPosition({0.f, 0.f});
        return rt;
    }
    float TopY() const { return top->transform().localPosition().y; }
    float BottomY() const { return bottom->transform().localPosition().y; }
    bool Active() const { return state->gameObject()->activeSelf(); }
    void OpenFully() {
        state->Open();
        // Longer than the 0.3 s transition, so the tweens have ended when this returns.
        RunSeconds(0.4f);
    }

    GameState* state = nullptr;
    RectTransform* top = nullptr;
    RectTransform* bottom = nullptr;
    CanvasGroup* group = nullptr;
};

TEST_F(GameStateTest, FirstFrameHidesEachPanelOneHeightOutsideTheScreen) {
    Build();
    EXPECT_TRUE(state->IsSetUp());
    EXPECT_FLOAT_EQ(TopY(), kTopShown + kTopHeight);
    EXPECT_FLOAT_EQ(BottomY(), kBottomShown - kBottomHeight);
    EXPECT_FLOAT_EQ(group->alpha(), 0.f);
    EXPECT_TRUE(Active());  // hidden, not deactivated
    EXPECT_EQ(AppearPlays(), 0);
}

TEST_F(GameStateTest, OpenPlaysAppearAndBringsThePanelsInOverThreeTenthsOfASecond) {
    Build();
    // Open has to activate the object itself, since a state closed earlier is inactive.
    state->gameObject()->SetActive(false);
    state->Open();
    EXPECT_TRUE(Active());
    RunSeconds(0.15f);
    EXPECT_GT(TopY(), kTopShown);
    EXPECT_LT(TopY(), kTopShown + kTopHeight);
    EXPECT_GT(group->alpha(), 0.f);
    EXPECT_LT(group->alpha(), 1.f);
    RunSeconds(0.2f);
    EXPECT_FLOAT_EQ(TopY(), kTopShown);
    EXPECT_FLOAT_EQ(BottomY(), kBottomShown);
    EXPECT_FLOAT_EQ(group->alpha(), 1.f);
    EXPECT_EQ(AppearPlays(), 1);
}

TEST_F(GameStateTest, OpeningAShownStateReplaysAppearAndRestartsTheTweensInPlace) {
    Build();
    OpenFully();
    // The tweens of the first opening must be over, or the checks after the second Open could pass
    // on those.
    ASSERT_FALSE(engine::Tweens::IsTweening(top->gameObject()));
    state->Open();
    EXPECT_TRUE(engine::Tweens::IsTweening(top->gameObject()));
    EXPECT_TRUE(engine::Tweens::IsTweening(bottom->gameObject()));
    // 24 frames are 0.4 s, longer than the transition. Looking at each frame catches a jump to the
    // hidden place that a check at the end would miss.
    for (int i = 0; i < 24; ++i) {
        RunFrames(1);
        ASSERT_FLOAT_EQ(TopY(), kTopShown);
        ASSERT_FLOAT_EQ(BottomY(), kBottomShown);
        ASSERT_FLOAT_EQ(group->alpha(), 1.f);
    }
    EXPECT_EQ(AppearPlays(), 2);
}

TEST_F(GameStateTest, CloseSlidesOutSilentlyAndDeactivatesWhenTheTopBarIsOut) {
    Build();
    OpenFully();
    state->Close();
    RunSeconds(0.2f);
    EXPECT_TRUE(Active());
    EXPECT_GT(TopY(), kTopShown);
    RunSeconds(0.15f);
    EXPECT_FALSE(Active());
    EXPECT_FLOAT_EQ(TopY(), kTopShown + kTopHeight);
    EXPECT_FLOAT_EQ(BottomY(), kBottomShown - kBottomHeight);
    EXPECT_FLOAT_EQ(group->alpha(), 0.f);
    EXPECT_EQ(AppearPlays(), 1);
}

TEST_F(GameStateTest, OpenDuringCloseKeepsTheStateActiveAndTurnsThePanelsBackFromWhereTheyWere) {
    Build();
    OpenFully();
    state->Close();
    RunSeconds(0.1f);
    const float turnedAt = TopY();
    ASSERT_GT(turnedAt, kTopShown);
    ASSERT_LT(turnedAt, kTopShown + kTopHeight);
    state->Open();
    RunFrames(1);
    EXPECT_LT(TopY(), turnedAt);  // no jump: it heads back from where it stood
    EXPECT_GT(TopY(), kTopShown);
    // The whole transition lasts the full 0.3 s however short the way back.
    RunSeconds(0.2f);
    EXPECT_GT(TopY(), kTopShown);
    // Runs past the moment at which the interrupted close would have deactivated the state, 0.3 s
    // after it began.
    RunSeconds(1.f);
    EXPECT_TRUE(Active());
    EXPECT_FLOAT_EQ(TopY(), kTopShown);
    EXPECT_FLOAT_EQ(BottomY(), kBottomShown);
    EXPECT_FLOAT_EQ(group->alpha(), 1.f);
}

TEST_F(GameStateTest, StatesWithoutSomePanelsOnlyAnimateThoseTheyHave) {
    struct Case {
        const char* name;
        Panels panels;
        // Deactivation comes with the end of the top bar's slide, so a state without a top stays
        // active after Close although its other panels go out.
        bool deactivatedByClose;
    } cases[] = {
        {"no top", {false, true, true}, false},
        {"no centre", {true, true, false}, true},
        {"only centre", {false, false, true}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Build writes the pointers of the chosen panels and no others, so one kept from the case
        // before would belong to a destroyed canvas.
        top = bottom = nullptr;
        group = nullptr;
        Build(c.panels);
        OpenFully();
        if (bottom) {
            EXPECT_FLOAT_EQ(BottomY(), kBottomShown);
        }
        if (group) {
            EXPECT_FLOAT_EQ(group->alpha(), 1.f);
        }
        state->Close();
        RunSeconds(1.f);
        EXPECT_EQ(Active(), !c.deactivatedByClose);
        if (bottom) {
            EXPECT_FLOAT_EQ(BottomY(), kBottomShown - kBottomHeight);
        }
        if (group) {
            EXPECT_FLOAT_EQ(group->alpha(), 0.f);
        }
        // The parent is the canvas, so the whole tree goes before the next case builds its own.
        engine::Destroy(state->gameObject()->parent());
        RunFrames(1);
    }
}

TEST_F(GameStateTest, OpenBeforeTheFirstFrameStillStartsFromTheHiddenPlaces) {
    {
        // Built by hand because Build would already have run the first frame.
        engine::World::BuildScope scope(world);
        RectTransform* canvas = engine::ui::Canvas::Create("Canvas")->rectTransform();
        RectTransform* root = RectTransform::Create("State", canvas);
        root->Stretch();
        state = root->gameObject()->AddComponent<GameState>();
        top = Band("Top", root, {0.f, 1.f}, kTopHeight);
        state->Top = top;
    }
    state->Open();
    EXPECT_FLOAT_EQ(TopY(), kTopShown + kTopHeight);
    RunSeconds(0.4f);
    EXPECT_FLOAT_EQ(TopY(), kTopShown);
    state->Close();
    RunSeconds(0.4f);
    // Hiding twice would add the height twice: 640 + 400 = 1040 instead of 840.
    EXPECT_FLOAT_EQ(TopY(),
                    kTopShown + kTopHeight);  // the first frame did not hide it a second time
}

TEST_F(GameStateTest, PlayControllerLookupIsCachedAndSearchedAgainOnceDestroyed) {
    EXPECT_EQ(GameState::PlayController(), play);
    engine::Destroy(play->gameObject());
    RunFrames(1);
    // A search that finds nothing must not be remembered, or the controller created next would
    // stay unseen.
    EXPECT_EQ(GameState::PlayController(), nullptr);
    PlayController* next =
        engine::GameObject::Create("PlayController2")->AddComponent<PlayController>();
    EXPECT_EQ(GameState::PlayController(), next);
}

}  // namespace
