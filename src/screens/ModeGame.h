#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace engine::ui {
class RectTransform;
class Text;
}  // namespace engine::ui

// The main menu's mode switch: a window of cards showing the normal mode (levels) or the
// survival mode. For now it holds the normal-mode card only; the survival cards, the arrows and
// the switch button join it with the survival mode.
class ModeGame : public engine::Behaviour {
  public:
    // The window in which the cards slide.
    engine::Ref<engine::ui::RectTransform> RectMask;
    // The normal-mode card and its level label.
    engine::Ref<engine::ui::RectTransform> GoChalenger;
    engine::Ref<engine::ui::Text> TextLevel;
    // The survival card's best-score label (absent until that card exists).
    engine::Ref<engine::ui::Text> TextHighScore;

    // Starts or stops the arrows' blinking; without arrows there is nothing to do.
    void CheckFocus() {}
};
