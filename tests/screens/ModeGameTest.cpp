#include <gtest/gtest.h>

#include "../gameplay/PlayStageFixture.h"
#include "bosses/Boss.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "screens/ModeGame.h"

namespace {

class ModeGameTest : public PlayStageFixture {
  protected:
    // The menu opened again for a record at `currentLevel`.
    ModeGame& MenuAt(int currentLevel) {
        data().CurrentLevel = currentLevel;
        play->SetGameStatus(Status::START);
        RunFrames(2);
        return *play->MenuUI->ModeGame;
    }
    static bool Shown(const engine::ui::RectTransform* card) {
        return card && card->gameObject()->activeSelf();
    }
    static float X(const engine::Ref<engine::ui::RectTransform>& card) {
        return card->anchoredPosition().x;
    }
    bool LevelLabelShown() const {
        return play->MenuUI->TextLevel->transform().parent()->gameObject()->activeSelf();
    }
    bool BestLabelShown() const {
        return play->MenuUI->TextHighScore->transform().parent()->gameObject()->activeSelf();
    }
};

TEST_F(ModeGameTest, TheSwitchShowsFromTheEighthLevel) {
    EXPECT_FALSE(MenuAt(6).gameObject()->activeSelf());
    EXPECT_TRUE(MenuAt(7).gameObject()->activeSelf());
}

TEST_F(ModeGameTest, LockedSurvivalShowsItsCardForASecondAndStaysNormal) {
    ModeGame& mode = MenuAt(8);
    mode.Button->Press();
    RunSeconds(0.3f);
    EXPECT_FALSE(play->SurvivalMode);
    EXPECT_TRUE(Shown(mode.GoSurvivalDisable.Get()));
    EXPECT_FLOAT_EQ(X(mode.GoSurvivalDisable), 0.f);
    EXPECT_FALSE(Shown(mode.GoChalenger.Get()));
    RunSeconds(1.f);
    EXPECT_TRUE(Shown(mode.GoChalenger.Get()));
    EXPECT_FLOAT_EQ(X(mode.GoChalenger), 0.f);
    EXPECT_FALSE(Shown(mode.GoSurvivalDisable.Get()));
    EXPECT_TRUE(LevelLabelShown());
}

TEST_F(ModeGameTest, TheTenthLevelUnlocksSurvivalAndASecondPressReturns) {
    data().HighScore = 1234;
    ModeGame& mode = MenuAt(9);
    RunSeconds(0.25f);
    EXPECT_LT(mode.NextMode->color().a, 1.f) << "the arrows blink before the first switch";
    mode.Button->Press();
    RunSeconds(0.3f);
    EXPECT_TRUE(play->SurvivalMode);
    EXPECT_FALSE(data().FirstChangeMode);
    EXPECT_FLOAT_EQ(mode.NextMode->color().a, 1.f) << "and stop for good";
    EXPECT_TRUE(Shown(mode.GoSurvival.Get()));
    EXPECT_FALSE(LevelLabelShown());
    EXPECT_TRUE(BestLabelShown());
    EXPECT_EQ(mode.TextHighScore->text(), play->MenuUI->TextHighScore->text());

    mode.Button->Press();
    RunSeconds(0.1f);
    // A press inside the slide: the slides start again from where they stand.
    mode.Button->Press();
    RunSeconds(0.05f);
    EXPECT_TRUE(play->SurvivalMode);
    mode.Button->Press();
    RunSeconds(0.3f);
    EXPECT_FALSE(play->SurvivalMode);
    EXPECT_TRUE(Shown(mode.GoChalenger.Get()));
    EXPECT_FLOAT_EQ(X(mode.GoChalenger), 0.f);
    EXPECT_FALSE(Shown(mode.GoSurvival.Get()));
    EXPECT_TRUE(LevelLabelShown());
    // A new menu opening keeps the arrows still.
    MenuAt(9);
    RunSeconds(0.25f);
    EXPECT_FLOAT_EQ(mode.NextMode->color().a, 1.f);
}

// The arrows beside the card switch the mode as the card does, rather than letting the press
// through to the menu's start control; so does a press in the gap between card and arrow.
TEST_F(ModeGameTest, ThePressesOnTheArrowsSwitchTheMode) {
    ModeGame& mode = MenuAt(9);
    RunSeconds(0.4f);
    const engine::Rect card = engine::ui::RectTransform::Of(mode.gameObject())->worldRect();
    auto press = [&](engine::Vec2 at) {
        engine::ui::EventSystem* events = engine::ui::EventSystem::Current();
        events->PointerDown(0, at);
        events->PointerUp(0, at);
        RunSeconds(0.3f);
    };
    auto centre = [](const engine::Ref<engine::ui::Image>& arrow) {
        return engine::ui::RectTransform::Of(arrow->gameObject())->worldRect().center();
    };
    press(centre(mode.NextMode));
    EXPECT_EQ(play->GameStatus, Status::START) << "the level did not start";
    EXPECT_TRUE(play->SurvivalMode);
    press(centre(mode.PreMode));
    EXPECT_FALSE(play->SurvivalMode);
    press({card.xMax() + 4.f, card.center().y});
    EXPECT_TRUE(play->SurvivalMode);
    EXPECT_EQ(play->GameStatus, Status::START);
}

TEST_F(ModeGameTest, AStartInSurvivalModeIsASurvivalRun) {
    ModeGame& mode = MenuAt(14);
    mode.Button->Press();
    play->MenuUI->StartGame();
    EXPECT_EQ(play->GameStatus, Status::PLAYING);
    EXPECT_FALSE(play->BossFighting) << "level 15 would be a boss";
    EXPECT_FALSE(field->Boss);
    EXPECT_EQ(field->Balls.size(), 1u);
}

}  // namespace
