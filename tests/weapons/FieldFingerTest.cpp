#include <gtest/gtest.h>

#include "../gameplay/PlayStageFixture.h"
#include "engine/core/Screen.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UISystem.h"

namespace {

using engine::ScriptedInput;
using engine::Vec2;

class FieldFingerTest : public PlayStageFixture {
  protected:
    // A screen point over the user interface of the screen shown now, or (-1, -1).
    Vec2 PointOverUI() {
        engine::ui::EventSystem* events = engine::ui::EventSystem::Current();
        auto& ui = world->System<engine::ui::UISystem>();
        for (float y = 20.f; y < engine::Screen::height; y += 40.f)
            for (float x = 20.f; x < engine::Screen::width; x += 40.f)
                if (events->Raycast(ui.ScreenToCanvas({x, y}))) return {x, y};
        return {-1.f, -1.f};
    }
};

TEST_F(FieldFingerTest, TheSwipeThatStartsTheRunSteersTheCannon) {
    ScriptedInput::Down(0, {static_cast<float>(engine::Screen::width) * 0.5f,
                            static_cast<float>(engine::Screen::height) * 0.5f});
    RunFrames(1);
    ASSERT_EQ(play->GameStatus, Status::PLAYING) << "a press on the menu starts the run";
    ScriptedInput::MoveToWorld(0, {-1.5f, -3.f});
    RunSeconds(0.5f);
    EXPECT_NEAR(play->Canon->transform().position().x, -1.5f, 0.01f);
    EXPECT_TRUE(play->Canon->Shooting());
}

TEST_F(FieldFingerTest, APressThatBeginsOnTheInterfaceNeitherMovesNorFires) {
    play->SetGameStatus(Status::WAIT);  // the cannon follows the finger, the menu is up
    RunSeconds(0.5f);
    const Vec2 over = PointOverUI();
    ASSERT_GE(over.x, 0.f);
    const float x = play->Canon->transform().position().x;
    ScriptedInput::Down(0, over);
    RunFrames(2);
    ScriptedInput::MoveToWorld(0, {2.f, -3.f});
    RunSeconds(0.5f);
    EXPECT_FLOAT_EQ(play->Canon->transform().position().x, x);
    EXPECT_FALSE(play->Canon->Shooting());
    ScriptedInput::Up(0, {});
    Play();
    RunSeconds(0.5f);
    ScriptedInput::DownAtWorld(0, {2.f, -3.f});
    RunSeconds(0.5f);
    EXPECT_NEAR(play->Canon->transform().position().x, 2.f, 0.01f) << "a press on the field does";
}

}  // namespace
