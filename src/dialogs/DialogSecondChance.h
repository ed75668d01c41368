#pragma once
#include "dialogs/Popup.h"
#include "engine/core/Object.h"

namespace engine::ui {
class Button;
class Text;
}  // namespace engine::ui

// Offered when the cannon is hit: five seconds in which a rewarded video resumes the run where
// it stopped; when they run out (or the player backs out) the run ends.
class DialogSecondChance : public Popup {
  public:
    // Set in the template.
    engine::Ref<engine::ui::Text> TextTime;
    engine::Ref<engine::ui::Button> ButtonSecondChance;

    static constexpr float kCountdown = 5.f;

    // Called with the balls already paused; starts the countdown.
    void Show() override;
    void Update() override;
    // The video button: after a rewarded video, stops the countdown and resumes the run.
    void SecondChance();
    // Backing out ends the countdown at once, as if the time had run out.
    void OnBackPressed() override;

    float TimeLeft() const { return _time; }
    bool Ended() const { return _end; }

  protected:
    void Start() override;

  private:
    void EndCountdown();
    void ShowTime(int seconds);

    bool _end = true;
    float _time = 0.f;
    int _shownTime = -1;
};
