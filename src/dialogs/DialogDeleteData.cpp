/*
 * Lets the player ask once per opening for the server data to be deleted and follows the request
 * by polling. Confirm starts it, and Update calls ShowAccount each frame while the card is open;
 * that redraws only when the account's version differs from the one last shown. The account is
 * looked up anew on each use, so a missing client just disables the button.
 */
#include "dialogs/DialogDeleteData.h"

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "services/ServerClient.h"

namespace {

ServerAccount* Account() {
    ServerClient* client = ServerClient::Current();
    return client ? &client->Account : nullptr;
}

}  // namespace

// Once more after a failure; never while under way or once done.
bool DialogDeleteData::CanAsk(const ServerAccount& account) const {
    return !account.Working() &&
           (!_asked || account.CurrentState() == ServerAccount::State::Failed);
}

void DialogDeleteData::Start() {
    if (ButtonDelete) ButtonDelete->onClick.AddListener([this] { Confirm(); });
    if (ButtonCancel) ButtonCancel->onClick.AddListener([this] { Hide(); });
}

void DialogDeleteData::Show() {
    Popup::Show();
    _asked = false;
    // Clears what an earlier request left on the account before the card is drawn afresh.
    if (ServerAccount* account = Account()) account->Clear();
    // No version shown yet: even the 0 used without an account differs from this, so the next call
    // draws the card.
    _accountVersion = ~0ull;
    ShowAccount();
}

void DialogDeleteData::Confirm() {
    ServerAccount* account = Account();
    if (!IsOpen() || !account || !CanAsk(*account)) return;
    _asked = true;
    account->DeleteData();
    ShowAccount();
}

void DialogDeleteData::Update() {
    if (IsOpen()) ShowAccount();
}

void DialogDeleteData::ShowAccount() {
    const ServerAccount* account = Account();
    const uint64_t version = account ? account->Version() : 0;
    if (version == _accountVersion) return;
    _accountVersion = version;
    if (ButtonDelete) ButtonDelete->SetInteractable(account && CanAsk(*account));
    if (!TextStatus) return;
    if (!account)
        TextStatus->SetText("Needs a game server.");
    else if (!_asked)
        TextStatus->SetText("");
    else if (account->Working())
        TextStatus->SetText("Deleting...");
    else
        TextStatus->SetText(account->Message());
}
