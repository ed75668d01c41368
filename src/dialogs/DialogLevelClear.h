#pragma once
#include "dialogs/Popup.h"
#include "engine/core/Object.h"
#include "engine/tween/Sequence.h"

namespace engine {
struct Sprite;
namespace ui {
class Button;
class RectTransform;
class Text;
}  // namespace ui
}  // namespace engine

// After a cleared level: confetti rains over the screen, the level number flips from the level
// just cleared to the next one, the coin bonus (50 × fire power) is paid once the dialog has
// opened, and continue goes back to the main menu (offering the rating prompt once, after the
// seventh level).
class DialogLevelClear : public Popup {
  public:
    // Set in the template.
    engine::Ref<engine::ui::Text> TextLevel;
    const engine::Sprite* Firework = nullptr;  // the confetti piece
    engine::Ref<engine::ui::Button> ButtonContinue;
    engine::Ref<engine::ui::Text> TextCoinBonus;
    engine::Ref<engine::ui::RectTransform> RectTransform;

    static constexpr int kConfettiCount = 60;
    // Confetti pieces are this many times their picture's size, big enough to read on a phone.
    static constexpr float kConfettiSize = 2.f;

    // Called after the play control has advanced CurrentLevel.
    void Show() override;
    void OnShowComplete() override;
    // The continue button: close, pick a new background, open the menu.
    void Continue();
    void OnBackPressed() override;

    int CoinBonus() const { return _coinBonus; }

  protected:
    void Start() override;

  private:
    void RainConfetti();

    int _coinBonus = 0;
    engine::Sequence _sequence;
};
