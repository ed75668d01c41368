#include "dialogs/DialogQuit.h"

#include "data/Preference.h"
#include "engine/platform/Application.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

bool DialogQuit::Available() {
#ifdef __EMSCRIPTEN__
    return false;
#else
    return true;
#endif
}

void DialogQuit::Start() {
    if (ButtonQuit) ButtonQuit->onClick.AddListener([this] { Quit(); });
    if (ButtonCancel) ButtonCancel->onClick.AddListener([this] { Cancel(); });
    if (ButtonBackdrop) ButtonBackdrop->onClick.AddListener([this] { Cancel(); });
}

void DialogQuit::Show() {
    // Never promise a save that the last attempt could not make.
    if (TextCaption) {
        const bool saving = Preference::Instance().SaveProblem().empty();
        TextCaption->SetText(saving ? "Your progress is saved." : "Progress can't be saved.");
    }
    Popup::Show();
}

void DialogQuit::Quit() {
    if (!IsOpen()) return;
    Hide();
    engine::Application::Quit();
}

void DialogQuit::Cancel() {
    if (IsOpen()) Hide();
}
