#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"

namespace engine::ui {
class Button;
class Image;
class RectTransform;
class Text;
}  // namespace engine::ui

class PlayController;

// The main menu's mode switch: a window of cards showing the normal mode (levels) or the
// survival mode, and one button that toggles between them. Survival stays locked until the
// tenth level is reached: a press then shows the locked card for a second. The arrows blink
// until the player has switched once.
class ModeGame : public engine::Behaviour {
  public:
    engine::Ref<::PlayController> PlayController;
    engine::Ref<engine::ui::Button> Button;
    engine::Ref<engine::ui::RectTransform> GoChalenger;
    engine::Ref<engine::ui::RectTransform> GoSurvival;
    engine::Ref<engine::ui::RectTransform> GoSurvivalDisable;
    // The window in which the cards slide; its width sets the slide distance.
    engine::Ref<engine::ui::RectTransform> RectMask;
    engine::Ref<engine::ui::Text> TextLevel;
    engine::Ref<engine::ui::Text> TextHighScore;
    engine::Ref<engine::ui::Image> NextMode;
    engine::Ref<engine::ui::Image> PreMode;

    // 1 shows the normal card, 2 the locked survival card, any other value the survival card.
    void SetModeGame(int type);
    // Starts or stops the arrows' blinking.
    void CheckFocus();
    // The switch's press (wired to `Button`).
    void OnButton();

    void Start() override;

  private:
    engine::Tween Slide(engine::ui::RectTransform* card, float x, bool hideAtEnd);
    float Outside(const engine::ui::RectTransform* card) const;
    engine::Sequence _sequence;
    engine::Tween _tweenCha, _tweenSur, _tweenDis;
    engine::Tween _tweenFade1, _tweenFade2;
    bool _wired = false;
};
