#include "dialogs/DialogIdleEarn.h"

#include <string>

#include "app/GameController.h"
#include "data/Preference.h"
#include "data/RewardTimes.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/util/Clock.h"
#include "screens/MenuUI.h"
#include "services/AdsController.h"
#include "services/AnalyticsController.h"

namespace {

DataGame& Data() { return Preference::Instance().DataGame; }

}  // namespace

void DialogIdleEarn::Start() {
    if (ButtonCollect) ButtonCollect->onClick.AddListener([this] { Collect(); });
    if (ButtonX3) ButtonX3->onClick.AddListener([this] { CollectX3(); });
}

void DialogIdleEarn::Show() {
    // Still open from an earlier return: that amount is paid before the new one is offered.
    if (IsOpen()) Collect();
    Popup::Show();
    DataGame& data = Data();
    const int64_t now = engine::Clock::LocalNowTicks();
    _coinEarn = RewardTimes::IdleEarnings(data, RewardTimes::SecondsAway(data, now));
    _paid = 0;
    if (TextCoin) TextCoin->SetText(std::to_string(_coinEarn));
    // The same absence is never paid twice.
    data.LastOnlineTime = now;
}

void DialogIdleEarn::Collect() {
    if (!IsOpen()) return;
    Hide();
    _paid = _coinEarn;
    if (::MenuUI* menu = MenuUI()) {
        menu->StartAddCoinEffect(_coinEarn);
    } else {
        Data().Coin += _coinEarn;
        Preference::Instance().SaveData();
    }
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
        if (dialog->IsOpen()) dialog->Hide();
        dialog->_paid += owed;
        if (::MenuUI* menu = MenuUI()) {
            menu->StartAddCoinEffect(owed);
        } else {
            Data().Coin += owed;
            Preference::Instance().SaveData();
        }
        if (AnalyticsController* analytics = GameController::AnalyticsController.Get())
            analytics->LogEvent("x3_idle_earn");
    });
}
