#include "dialogs/DialogIdleEarn.h"

#include <string>
#include <utility>

#include "app/GameController.h"
#include "data/Preference.h"
#include "data/RewardTimes.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/util/Clock.h"
#include "screens/MenuUI.h"
#include "services/AdsController.h"
#include "services/AnalyticsController.h"

void DialogIdleEarn::Start() {
    if (ButtonCollect) ButtonCollect->onClick.AddListener([this] { Collect(); });
    if (ButtonX3) ButtonX3->onClick.AddListener([this] { CollectX3(); });
}

void DialogIdleEarn::Show() {
    // Still open from an earlier return: that amount is paid before the new one is offered.
    if (IsOpen()) Collect();
    Popup::Show();
    Preference& preference = Preference::Instance();
    DataGame& data = preference.DataGame;
    const int64_t now = engine::Clock::LocalNowTicks();
    _coinEarn = RewardTimes::IdleEarnings(data, RewardTimes::SecondsAway(data, now));
    _paid = _coinEarn;
    _ticket = preference.Wallet.Promise(_coinEarn);
    if (TextCoin) TextCoin->SetText(std::to_string(_coinEarn));
    // The same absence is never paid twice, and never lost: one write spends it and keeps its
    // coins.
    data.LastOnlineTime = now;
    preference.SaveData();
}

void DialogIdleEarn::Collect() {
    if (!IsOpen()) return;
    Hide();
    FlyToCounter();
}

void DialogIdleEarn::FlyToCounter() {
    ::MenuUI::LandOnCounter(MenuUI(), std::exchange(_ticket, Wallet::kNoTicket));
}

void DialogIdleEarn::CollectX3() {
    if (!IsOpen()) return;
    AdsController* ads = GameController::AdsController.Get();
    if (!ads) return;
    engine::Ref<DialogIdleEarn> self(this);
    ads->ShowReward([self] {
        if (!self) return;
        DialogIdleEarn* dialog = self.Get();
        // Collected while the reward was on its way: the video still earns the rest.
        const int owed = dialog->_coinEarn * 3 - dialog->_paid;
        if (owed <= 0) return;
        dialog->_paid += owed;
        Preference& preference = Preference::Instance();
        dialog->_ticket = preference.Wallet.Raise(dialog->_ticket, owed);
        preference.SaveData();
        if (dialog->IsOpen()) dialog->Hide();
        dialog->FlyToCounter();
        if (AnalyticsController* analytics = GameController::AnalyticsController.Get())
            analytics->LogEvent("x3_idle_earn");
    });
}
