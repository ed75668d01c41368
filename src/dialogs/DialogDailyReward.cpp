#include "dialogs/DialogDailyReward.h"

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
    _taken = false;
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
}

void DialogDailyReward::OnShowComplete() {
    Popup::OnShowComplete();
    TakeDay();
}

void DialogDailyReward::TakeDay() {
    if (_taken) return;
    _taken = true;
    DataGame& data = Data();
    data.DailyRewardLastTime = engine::Clock::LocalNowTicks();
    data.DailyRewardCycleCount = (data.DailyRewardCycleCount + 1) % kDays;
    if (data.DailyRewardCycleCount < 0) data.DailyRewardCycleCount = 0;
    Preference::Instance().SaveData();
}

void DialogDailyReward::Collect() {
    if (_collected || !IsOpen()) return;
    _collected = true;
    // Collected before the opening ended: the day is taken now, so it cannot be paid twice.
    TakeDay();
    Hide();
    const int cannon = CannonOfDay(_currentDay);
    if (Pay(true)) {
        if (DialogManager* dialogs = GameController::DialogManager.Get())
            dialogs->DialogShopCanon()->Show(cannon);
    }
}

void DialogDailyReward::OnApplicationQuit() {
    // The day is already counted as taken: leaving now must not lose what it gives.
    if (!IsOpen() || !_taken || _collected) return;
    _collected = true;
    Pay(false);
}

bool DialogDailyReward::Pay(bool animated) {
    DataGame& data = Data();
    const int cannon = CannonOfDay(_currentDay);
    const bool trial = cannon >= 0 && static_cast<size_t>(cannon) < data.CannonStatuses.size() &&
                       !data.CannonStatuses[static_cast<size_t>(cannon)].IsOpen;
    if (trial) {
        Saturating::Raise(data.CannonStatuses[static_cast<size_t>(cannon)].NumTry, kTrialRuns);
        Preference::Instance().SaveData();
        return true;
    }
    const int coins = CoinBonus(_currentDay);
    ::MenuUI* menu = animated ? MenuUI() : nullptr;
    if (menu) {
        menu->StartAddCoinEffect(coins);
    } else {
        data.Coin += coins;
        Preference::Instance().SaveData();
    }
    return false;
}
