#pragma once
#include "dialogs/Popup.h"
#include "engine/core/Object.h"

namespace engine::ui {
class Button;
class Text;
}  // namespace engine::ui

// After a lost run: the percentage of the level reached (the score in survival) and the best
// one, the run's coins with the consolation bonus added to the tally, continue back to the menu,
// and x2, which credits the whole tally once more for a rewarded video.
class DialogGameOver : public Popup {
  public:
    // Set in the template.
    engine::Ref<engine::ui::Text> TextScore;
    engine::Ref<engine::ui::Text> TextHightScore;
    engine::Ref<engine::ui::Text> TextCoin;
    engine::Ref<engine::ui::Button> ButtonContinue;
    engine::Ref<engine::ui::Button> ButtonX2Coin;

    void Show() override;
    // The continue button: close and clear the field back to the menu; no coins move.
    void Continue();
    // The x2 button: after a rewarded video, as continue, and the tally flies into the coins.
    void X2Coin();
    void OnBackPressed() override { Continue(); }

  protected:
    void Start() override;
};
