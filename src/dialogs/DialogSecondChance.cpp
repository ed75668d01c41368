#include "dialogs/DialogSecondChance.h"

#include "app/GameController.h"
#include "data/Preference.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "gameplay/PlayController.h"
#include "screens/ScreenText.h"
#include "services/AdsController.h"
#include "services/AnalyticsController.h"

void DialogSecondChance::Start() {
    if (ButtonSecondChance) ButtonSecondChance->onClick.AddListener([this] { SecondChance(); });
}

void DialogSecondChance::Show() {
    Popup::Show();
    _end = false;
    _time = kCountdown;
    // What the first frame of the countdown shows, so a reused dialog never flashes its last
    // number.
    ShowTime(static_cast<int>(kCountdown) - 1);
}

void DialogSecondChance::ShowTime(int seconds) {
    if (seconds == _shownTime) return;
    _shownTime = seconds;
    ScreenText::SetNumber(TextTime.Get(), "", seconds);
}

void DialogSecondChance::Update() {
    if (_end) return;
    _time -= engine::Time::deltaTime;
    ShowTime(static_cast<int>(_time));
    if (_time <= 0.f) EndCountdown();
}

void DialogSecondChance::EndCountdown() {
    _time = 0.f;
    _end = true;
    Hide();
    if (::PlayController* play = PlayController()) play->GameOver();
}

void DialogSecondChance::OnBackPressed() {
    if (!_end) EndCountdown();
}

void DialogSecondChance::SecondChance() {
    AdsController* ads = GameController::AdsController.Get();
    if (!ads) return;
    ads->ShowReward([this] {
        // The time ran out while the video was on its way: the run has already ended.
        if (_end) return;
        _end = true;
        Hide();
        if (::PlayController* play = PlayController()) play->SecondChance();
        if (AnalyticsController* analytics = GameController::AnalyticsController.Get())
            analytics->LogEvent(
                "use_second_chance", "level",
                static_cast<float>(Preference::Instance().DataGame.CurrentLevel + 1));
    });
}
