#include "dialogs/DialogPause.h"

#include "data/Preference.h"
#include "dialogs/DialogManager.h"
#include "engine/ui/Button.h"
#include "gameplay/PlayController.h"

using Status = PlayController::Game_Status;

bool DialogPause::CanPause(const ::PlayController* play, const DialogManager* dialogs) {
    return play && play->GameStatus == Status::PLAYING && !play->RunFrozen() &&
           (!dialogs || dialogs->GetNumberActiveDialog() == 0);
}

void DialogPause::Start() {
    if (ButtonResume) ButtonResume->onClick.AddListener([this] { Resume(); });
    if (ButtonMenu) ButtonMenu->onClick.AddListener([this] { Menu(); });
    if (ButtonBackdrop) ButtonBackdrop->onClick.AddListener([this] { Resume(); });
}

void DialogPause::Show() {
    Popup::Show();
    ::PlayController* play = PlayController();
    if (play && play->GameStatus == Status::PLAYING) play->FreezeRun(true);
}

void DialogPause::Hide() {
    Popup::Hide();
    if (::PlayController* play = PlayController(); play && play->RunFrozen())
        play->FreezeRun(false);
}

void DialogPause::Resume() {
    if (IsOpen()) Hide();
}

void DialogPause::Menu() {
    if (!IsOpen()) return;
    Hide();
    ::PlayController* play = PlayController();
    if (play && play->GameStatus == Status::PLAYING) {
        play->ContinueGameOver();
        // Coins picked up in the abandoned run are kept.
        Preference::Instance().SaveData();
    }
}
