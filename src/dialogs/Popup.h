#pragma once
#include "app/BaseController.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/tween/Tween.h"

namespace engine::ui {
class Image;
class RectTransform;
}  // namespace engine::ui

class PlayController;
class MenuUI;

// Base of every dialog: a dimming backdrop over the whole screen and a panel (`Group`) that
// slides in from beyond the left edge when the dialog opens and out beyond the right edge when
// it closes. Opening takes 0.35 s and ends in `OnShowComplete`; closing takes 0.25 s and then
// deactivates the dialog's object, which the dialog manager keeps for the next opening.
// The transitions run on the real clock, so dialogs move while a run is frozen.
class Popup : public BaseController {
  public:
    // Set in the dialog's template.
    engine::Ref<engine::ui::RectTransform> Group;
    engine::Ref<engine::ui::Image> BackgroundBlur;

    // Draws above every other dialog, fades the backdrop in and slides the panel in.
    virtual void Show();
    // Slides the panel out and fades the backdrop out; the object deactivates afterwards.
    virtual void Hide();
    // Runs when the backdrop has faded in (not when the opening was cut short by Hide).
    virtual void OnShowComplete() {}
    // Kills the backdrop fade, if any.
    void StopAllTweens();
    // The back key while this is the topmost open dialog: closes it unless a dialog has its own
    // way out (the end-of-run dialogs continue the game).
    virtual void OnBackPressed() { Hide(); }

    // From the start of Show until Hide.
    bool IsOpen() const;
    // From Hide until the object deactivates.
    bool IsClosing() const { return _closing; }
    // Times Show ran.
    int ShowCount() const { return _showCount; }

    static constexpr float kTimeOpen = 0.35f;
    static constexpr float kTimeClose = 0.25f;

  protected:
    void Awake() override;

    // The play stage's controller and its menu, or null while the play stage is not loaded.
    static ::PlayController* PlayController();
    static ::MenuUI* MenuUI();

  private:
    // Width of the popup's own rectangle and of the panel's.
    float Width() const;
    float GroupWidth() const;
    void SetInteractable(bool on);

    engine::Tween _backgroundBlurTweener;
    // The panel's slide: killed before the next one starts, so a dialog reopened while it
    // closes is not deactivated by the old slide's end.
    engine::Tween _groupTweener;
    engine::Color _blurColor;
    float _timeOpen = kTimeOpen;
    float _timeClose = kTimeClose;
    bool _closing = false;
    int _showCount = 0;
};
