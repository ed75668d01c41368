#include "dialogs/Toast.h"

#include "engine/ui/Text.h"

void Toast::Show(std::string_view text) {
    // A toast shown again starts its time anew: the earlier one's close is dropped.
    StopAllCoroutines();
    Popup::Show();
    if (Text) Text->SetText(text);
}

void Toast::OnShowComplete() {
    Popup::OnShowComplete();
    StartCoroutine(HideLater());
}

engine::Routine Toast::HideLater() {
    co_await engine::Wait(kTimeShown);
    Hide();
}
