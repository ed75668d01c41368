#include "dialogs/DialogQuit.h"

#include "engine/platform/Application.h"
#include "engine/ui/Button.h"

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

void DialogQuit::Quit() {
    if (!IsOpen()) return;
    Hide();
    engine::Application::Quit();
}

void DialogQuit::Cancel() {
    if (IsOpen()) Hide();
}
