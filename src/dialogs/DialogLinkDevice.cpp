/*
 * Drives both sides of linking: asking the server account for a code, and collecting the other
 * device's code in _entered. The buttons only start requests; answers are noticed by Update, which
 * polls the account each frame while the dialog is open. ShowAccount redraws when the account's
 * version differs from the one last drawn, and Update redraws the code and its time when the
 * seconds change. Without a ServerClient the account is null, and the dialog says that it needs a
 * server.
 */
#include "dialogs/DialogLinkDevice.h"

#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "services/ServerClient.h"

namespace {

// Looked up afresh at each use and not kept, because there may be no client.
ServerAccount* Account() {
    ServerClient* client = ServerClient::Current();
    return client ? &client->Account : nullptr;
}

}  // namespace

void DialogLinkDevice::Start() {
    if (ButtonClose) ButtonClose->onClick.AddListener([this] { Hide(); });
    if (ButtonGetCode) ButtonGetCode->onClick.AddListener([this] { GetCode(); });
    if (ButtonLink) ButtonLink->onClick.AddListener([this] { Link(); });
    if (ButtonErase) ButtonErase->onClick.AddListener([this] { Erase(); });
    for (std::size_t i = 0; i < kLetters; ++i)
        if (Keys[i]) {
            // The key's place in Keys decides its letter. The handler gets its own copy, since i
            // is gone by the time the key is pressed.
            const char letter = ServerAnswers::kLinkCodeAlphabet[i];
            Keys[i]->onClick.AddListener([this, letter] { Type(letter); });
        }
}

void DialogLinkDevice::Show() {
    Popup::Show();
    _entered.clear();
    if (ServerAccount* account = Account()) account->Clear();
    // A value no drawn version is expected to have, so the ShowAccount below redraws even if the
    // account did not change since the last opening.
    _accountVersion = ~0ull;
    _secondsShown = -1;
    ShowEntered();
    ShowAccount();
}

std::string DialogLinkDevice::TimeLeftText(int seconds) {
    if (seconds <= 0) return "expired";
    char text[32];
    // 65 seconds give "1:05 left". The largest int needs 16 characters, so the buffer cannot run
    // out.
    std::snprintf(text, sizeof text, "%d:%02d left", seconds / 60, seconds % 60);
    return text;
}

void DialogLinkDevice::GetCode() {
    if (!IsOpen()) return;
    if (ServerAccount* account = Account()) account->RequestLinkCode();
    ShowAccount();
}

void DialogLinkDevice::Type(char letter) {
    if (!IsOpen() || _entered.size() >= kCodeLength) return;
    if (ServerAnswers::kLinkCodeAlphabet.find(letter) == std::string_view::npos) return;
    _entered += letter;
    ShowEntered();
}

void DialogLinkDevice::Erase() {
    if (!IsOpen() || _entered.empty()) return;
    _entered.pop_back();
    ShowEntered();
}

void DialogLinkDevice::Link() {
    if (!IsOpen() || _entered.size() != kCodeLength) return;
    if (ServerAccount* account = Account()) account->EnterLinkCode(_entered);
    // Shows the new state at once instead of at the next Update.
    ShowAccount();
}

void DialogLinkDevice::ShowEntered() {
    for (std::size_t i = 0; i < kCodeLength; ++i)
        if (Slots[i])
            Slots[i]->SetText(i < _entered.size() ? std::string_view(&_entered[i], 1)
                                                  : std::string_view("_"));
    const ServerAccount* account = Account();
    const bool idle = account && !account->Working();
    // Linking needs both a full code and an idle account. Either can change alone, so ShowAccount
    // sets the button by the same condition.
    if (ButtonLink) ButtonLink->SetInteractable(idle && _entered.size() == kCodeLength);
}

void DialogLinkDevice::Update() {
    if (!IsOpen()) return;
    ShowAccount();
    // The time left ticks once a second, not every frame.
    if (const ServerAccount* account = Account()) {
        const int seconds = account->CodeSecondsLeft();
        if (seconds != _secondsShown) {
            _secondsShown = seconds;
            if (TextCode) TextCode->SetText(account->CodeShown());
            // Without a code the time stays blank; otherwise 0 seconds would read "expired" for a
            // code that was never given.
            if (TextTimeLeft)
                TextTimeLeft->SetText(account->CodeShown().empty() ? "" : TimeLeftText(seconds));
        }
    }
}

void DialogLinkDevice::ShowAccount() {
    const ServerAccount* account = Account();
    const uint64_t version = account ? account->Version() : 0;
    if (version == _accountVersion) return;
    _accountVersion = version;
    // Update calls ShowAccount first, so this reset makes it write the code and time again in the
    // same frame.
    _secondsShown = -1;  // the code may have changed
    const bool idle = account && !account->Working();
    if (ButtonGetCode) ButtonGetCode->SetInteractable(idle);
    if (ButtonLink) ButtonLink->SetInteractable(idle && _entered.size() == kCodeLength);
    if (!TextStatus) return;
    if (!account)
        TextStatus->SetText("Needs a game server.");
    else if (account->Working())
        TextStatus->SetText(account->CurrentAction() == ServerAccount::Action::EnterCode
                                ? "Linking..."
                                : "Asking for a code...");
    else
        TextStatus->SetText(account->Message());
    if (TextCode && account) TextCode->SetText(account->CodeShown());
}
