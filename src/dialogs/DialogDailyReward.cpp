#include "dialogs/DialogDailyReward.h"

#include <cstdint>
#include <utility>

#include "app/GameController.h"
#include "data/Preference.h"
#include "data/Saturating.h"
#include "dialogs/DialogManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/util/Clock.h"
#include "screens/MenuUI.h"
#include "shop/DialogShopCanon.h"

namespace {

DataGame& Data() { return Preference::Instance().DataGame; }

void SetActive(const engine::Ref<engine::GameObject>& go, bool on) {
    if (go) go->SetActive(on);
}

}  // namespace

int DialogDailyReward::CoinBonus(int day) {
    return day >= 0 && day < kDays ? _coinBonus[static_cast<size_t>(day)] : 0;
}

void DialogDailyReward::Start() {
    if (ButtonCollect) ButtonCollect->onClick.AddListener([this] { Collect(); });
}

void DialogDailyReward::Show(int day) {
    // Still open from the day before (the game came back past midnight): that day is paid first.
    if (IsOpen() && !_collected) Collect();
    Popup::Show();
    _currentDay = day >= 0 && day < kDays ? day : 0;
    _collected = false;
    const auto& cannons = Data().CannonStatuses;
    for (size_t i = 0; i < Days.size(); ++i) {
        ::Day& cell = Days[i];
        const int index = static_cast<int>(i);
        if (cell.Background)
            cell.Background->SetColor(index == _currentDay ? ColorFocus : ColorNormal);
        SetActive(cell.GoDone, index < _currentDay);
        SetActive(cell.Flash, index == _currentDay);
        SetActive(cell.GoLocked, index > _currentDay);
        const int cannon = CannonOfDay(index);
        if (cannon < 0) continue;
        const bool owned = static_cast<size_t>(cannon) < cannons.size() &&
                           cannons[static_cast<size_t>(cannon)].IsOpen;
        SetActive(cell.GoCannon, !owned);
        SetActive(cell.GoCoin, owned);
    }
    TakeDay();
}

void DialogDailyReward::TakeDay() {
    Preference& preference = Preference::Instance();
    DataGame& data = preference.DataGame;
    data.DailyRewardLastTime = engine::Clock::LocalNowTicks();
    data.DailyRewardCycleCount = (data.DailyRewardCycleCount + 1) % kDays;
    if (data.DailyRewardCycleCount < 0) data.DailyRewardCycleCount = 0;
    const int cannon = CannonOfDay(_currentDay);
    _trial = cannon >= 0 && static_cast<size_t>(cannon) < data.CannonStatuses.size() &&
             !data.CannonStatuses[static_cast<size_t>(cannon)].IsOpen;
    _ticket = Wallet::kNoTicket;
    if (_trial) {
        Saturating::Raise(data.CannonStatuses[static_cast<size_t>(cannon)].NumTry, kTrialRuns);
    } else {
        _ticket = preference.Wallet.Promise(CoinBonus(_currentDay));
    }
    // The day and what it gives reach the store in one write.
    preference.SaveData();
}

void DialogDailyReward::Collect() {
    if (_collected || !IsOpen()) return;
    _collected = true;
    Hide();
    if (_trial) {
        if (DialogManager* dialogs = GameController::DialogManager.Get())
            dialogs->DialogShopCanon()->Show(CannonOfDay(_currentDay));
        return;
    }
    ::MenuUI::LandOnCounter(MenuUI(), std::exchange(_ticket, Wallet::kNoTicket));
}
