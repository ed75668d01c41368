#pragma once
#include "dialogs/Popup.h"
#include "engine/core/Object.h"

namespace engine::ui {
class Button;
}

class DialogManager;

// The card of a paused run. While it is up the run stands frozen behind it (the HUD stays);
// resume, the back key, P or a tap anywhere but the menu button lets the run go on, and menu
// abandons the run back to the main menu the way a lost run goes there, minus the game-over
// dialog: no loss is counted and nothing is paid.
class DialogPause : public Popup {
  public:
    // Set in the template.
    engine::Ref<engine::ui::Button> ButtonResume;
    engine::Ref<engine::ui::Button> ButtonMenu;
    // Over the whole backdrop, below the panel's buttons.
    engine::Ref<engine::ui::Button> ButtonBackdrop;

    // A run can be paused while it is being played and no dialog is up.
    static bool CanPause(const ::PlayController* play, const DialogManager* dialogs);

    // Freezes the run (only a run being played) and opens the card.
    void Show() override;
    // Closes the card and thaws the run, however it is closed.
    void Hide() override;
    // The resume button, the back key and P.
    void Resume();
    // The menu button: back to the main menu with the run abandoned.
    void Menu();
    void OnBackPressed() override { Resume(); }

  protected:
    void Start() override;
};
