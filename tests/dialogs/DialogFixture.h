#pragma once
#include "dialogs/DialogGameOver.h"
#include "dialogs/DialogLevelClear.h"
#include "dialogs/DialogManager.h"
#include "dialogs/DialogSecondChance.h"
#include "dialogs/Popup.h"
#include "dialogs/Toast.h"
#include "engine/platform/ScriptedInput.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "gameplay/PlayStageFixture.h"
#include "services/AdsController.h"

// The whole game booted headless and settled, with helpers to reach, press and read its dialogs.
class DialogFixture : public PlayStageFixture {
  protected:
    void SetUp() override {
        PlayStageFixture::SetUp();
        RunSeconds(0.7f);
        ASSERT_EQ(dialogs().GetNumberActiveDialog(), 0);
    }

    static DialogManager& dialogs() { return *GameController::DialogManager; }
    static AdsController& ads() { return *GameController::AdsController; }
    static std::string TextOf(const engine::Ref<engine::ui::Text>& text) {
        return text ? text->text() : "<none>";
    }

    // A click from the pointer (mouse or finger) on the button's centre, through the event system.
    void Click(const engine::Ref<engine::ui::Button>& button) {
        ASSERT_TRUE(button);
        const engine::Vec2 at =
            engine::ui::RectTransform::Of(button->gameObject())->worldRect().center();
        engine::ui::EventSystem* events = engine::ui::EventSystem::Current();
        events->PointerDown(0, at);
        events->PointerUp(0, at);
    }
    // The screen point of a canvas point (the inverse of the UI's screen-to-canvas mapping).
    engine::Vec2 CanvasToScreen(engine::Vec2 canvas) {
        auto& ui = world->System<engine::ui::UISystem>();
        const engine::Vec2 origin = ui.ScreenToCanvas({0.f, 0.f});
        const engine::Vec2 unit = ui.ScreenToCanvas({1.f, 1.f}) - origin;
        return {(canvas.x - origin.x) / unit.x, (canvas.y - origin.y) / unit.y};
    }
    // One frame in which the back key goes down, then one in which it comes up.
    void PressBack() {
        engine::Input::BeginFrame();
        engine::Input::Key(engine::KeyCode::Escape, true);
        world->Frame(1.f / 60.f);
        engine::Input::Key(engine::KeyCode::Escape, false);
        RunFrames(1);
    }
    static bool Active(const Popup* popup) { return popup->gameObject()->activeSelf(); }
    static float GroupX(const Popup* popup) { return popup->Group->anchoredPosition().x; }
    static float BackdropAlpha(const Popup* popup) { return popup->BackgroundBlur->color().a; }
};
