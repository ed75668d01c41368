#include "dialogs/DialogSetting.h"

#include "app/GameController.h"
#include "audio/AudioController.h"
#include "data/Preference.h"
#include "dialogs/DialogDeleteData.h"
#include "dialogs/DialogLinkDevice.h"
#include "dialogs/DialogManager.h"
#include "engine/core/GameObject.h"
#include "engine/platform/ReplayOffer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "services/ServerClient.h"

namespace {

DataGame& Data() { return Preference::Instance().DataGame; }

void ShowCross(const engine::Ref<engine::ui::Image>& cross, bool settingOn) {
    if (cross) cross->gameObject()->SetActive(!settingOn);
}

// A switch is the player's choice: kept at once.
void Keep() { Preference::Instance().SaveData(); }

}  // namespace

void DialogSetting::Start() {
    if (ButtonClose) ButtonClose->onClick.AddListener([this] { Hide(); });
    if (ButtonVibrate) ButtonVibrate->onClick.AddListener([this] { SwitchVibrate(); });
    if (ButtonMusic) ButtonMusic->onClick.AddListener([this] { SwitchMusic(); });
    if (ButtonSound) ButtonSound->onClick.AddListener([this] { SwitchSound(); });
    if (ButtonReplay) ButtonReplay->onClick.AddListener([this] { DownloadReplay(); });
    if (ButtonSignOut) ButtonSignOut->onClick.AddListener([this] { SignOut(); });
    if (ButtonLinkDevice) ButtonLinkDevice->onClick.AddListener([this] { OpenLinkDevice(); });
    if (ButtonDeleteData) ButtonDeleteData->onClick.AddListener([this] { OpenDeleteData(); });
}

void DialogSetting::Show() {
    Popup::Show();
    ShowCrosses();
    PlaceReplayButton();
    if (ServerClient* client = ServerClient::Current()) client->Account.Clear();
    _accountVersion = ~0ull;
    ShowAccount();
}

void DialogSetting::Update() {
    if (IsOpen()) ShowAccount();
}

const char* DialogSetting::AccountLine(bool server, bool signedIn, bool signedOut, bool offline) {
    if (!server) return "Needs a game server: start the game with --server URL.";
    if (signedIn) return "Signed in to the game server.";
    if (signedOut) return "Signed out: the next start signs in anew.";
    return offline ? "offline: the game server cannot be reached." : "Signing in...";
}

// Redrawn only when the connection or the last action changed.
void DialogSetting::ShowAccount() {
    ServerClient* client = ServerClient::Current();
    const ServerConnection* connection = client ? &client->Connection() : nullptr;
    const bool signedIn = connection && connection->SignedIn();
    const bool signedOut = connection && connection->SignedOut();
    const bool offline = connection && connection->Offline();
    const int shape = (client ? 1 : 0) | (signedIn ? 2 : 0) | (signedOut ? 4 : 0) |
                      (offline ? 8 : 0) | (client && client->Account.Working() ? 16 : 0);
    const uint64_t version = client ? client->Account.Version() : 0;
    if (shape == _accountShape && version == _accountVersion) return;
    _accountShape = shape;
    _accountVersion = version;
    // With a server the three always take a press, whatever it answered: what opens then
    // depends on the player alone (a session replays alike), and the dialogs say what failed.
    for (const auto* button : {&ButtonSignOut, &ButtonLinkDevice, &ButtonDeleteData})
        if (*button) (*button)->SetInteractable(client != nullptr);
    if (!TextAccount) return;
    if (client && client->Account.CurrentAction() == ServerAccount::Action::SignOut &&
        !client->Account.Message().empty())
        TextAccount->SetText(client->Account.Message());
    else
        TextAccount->SetText(AccountLine(client != nullptr, signedIn, signedOut, offline));
}

void DialogSetting::SignOut() {
    ServerClient* client = ServerClient::Current();
    if (!IsOpen() || !client) return;
    client->Account.SignOut();
    ShowAccount();
}

void DialogSetting::OpenLinkDevice() {
    if (!IsOpen() || !ServerClient::Current()) return;
    if (DialogManager* dialogs = GameController::DialogManager.Get())
        if (DialogLinkDevice* link = dialogs->DialogLinkDevice()) link->Show();
}

void DialogSetting::OpenDeleteData() {
    if (!IsOpen() || !ServerClient::Current()) return;
    if (DialogManager* dialogs = GameController::DialogManager.Get())
        if (DialogDeleteData* confirm = dialogs->DialogDeleteData()) confirm->Show();
}

// The two buttons share the bottom row as laid out; without a replay to offer, OK takes the
// middle.
void DialogSetting::PlaceReplayButton() {
    if (!ButtonReplay || !ButtonClose) return;
    const bool offered = engine::ReplayOffer::Available();
    ButtonReplay->gameObject()->SetActive(offered);
    engine::ui::RectTransform* ok = engine::ui::RectTransform::Of(ButtonClose->gameObject());
    const engine::ui::RectTransform* replay =
        engine::ui::RectTransform::Of(ButtonReplay->gameObject());
    if (!ok || !replay) return;
    const float x = offered ? -replay->anchoredPosition().x : 0.f;
    ok->SetAnchoredPosition({x, ok->anchoredPosition().y});
}

void DialogSetting::DownloadReplay() {
    if (IsOpen()) engine::ReplayOffer::Offer();
}

void DialogSetting::ShowCrosses() {
    const DataGame& data = Data();
    ShowCross(ImageXVibrate, data.IsVibrate);
    ShowCross(ImageXMusic, data.IsMusic);
    ShowCross(ImageXSound, data.IsSound);
}

void DialogSetting::SwitchVibrate() {
    Data().IsVibrate = !Data().IsVibrate;
    ShowCross(ImageXVibrate, Data().IsVibrate);
    Keep();
}

void DialogSetting::SwitchMusic() {
    Data().IsMusic = !Data().IsMusic;
    ShowCross(ImageXMusic, Data().IsMusic);
    // Music left playing after "off" reads as a broken switch.
    if (!Data().IsMusic)
        if (AudioController* audio = GameController::AudioController.Get()) audio->StopMusic();
    Keep();
}

void DialogSetting::SwitchSound() {
    Data().IsSound = !Data().IsSound;
    ShowCross(ImageXSound, Data().IsSound);
    Keep();
}
