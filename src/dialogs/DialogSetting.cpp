#include "dialogs/DialogSetting.h"

#include "app/GameController.h"
#include "audio/AudioController.h"
#include "data/Preference.h"
#include "engine/core/GameObject.h"
#include "engine/platform/ReplayOffer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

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
}

void DialogSetting::Show() {
    Popup::Show();
    ShowCrosses();
    PlaceReplayButton();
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
