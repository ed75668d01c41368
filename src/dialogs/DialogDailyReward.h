#pragma once
#include <array>
#include <vector>

#include "data/Wallet.h"
#include "dialogs/Day.h"
#include "dialogs/Popup.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"

namespace engine::ui {
class Button;
}

// The seven-day reward calendar: once a local day the next day of the cycle is offered. Days 1
// to 3 pay coins; days 4 to 7 give two trial runs of cannon 3 to 6 and open the shop at it, or
// pay coins when that cannon is owned. The day is taken as it is offered, in one save with its
// reward (coins promised, or the trial runs), so however the game stops it is paid exactly once.
class DialogDailyReward : public Popup {
  public:
    static constexpr int kDays = 7;
    // The first day whose reward is a cannon's trial runs.
    static constexpr int kFirstCannonDay = 3;
    static constexpr int kTrialRuns = 2;

    // Set in the template: the seven cells in calendar order.
    std::vector<Day> Days;
    engine::Ref<engine::ui::Button> ButtonCollect;
    engine::Color ColorNormal;
    engine::Color ColorFocus;

    using Popup::Show;
    // Offers day `day` (0 to 6; anything else is read as day 1) and takes it:
    // DailyRewardLastTime is now, the cycle moves on and the reward is the player's.
    void Show(int day);
    // Closes and flies the offered day's coins to the counter (or opens the shop at the cannon
    // whose trial runs it gave).
    void Collect();
    // Backing out collects.
    void OnBackPressed() override { Collect(); }

    int CurrentDay() const { return _currentDay; }
    static int CoinBonus(int day);
    // The cannon a day gives trial runs of, or -1 for a coin day.
    static int CannonOfDay(int day) { return day >= kFirstCannonDay && day < kDays ? day : -1; }

  protected:
    void Start() override;

  private:
    void TakeDay();

    int _currentDay = 0;
    static constexpr std::array<int, kDays> _coinBonus{100, 400, 1000, 1500, 2000, 2500, 3000};
    bool _collected = true;
    // The trial runs given by the current opening, or its promised coins.
    bool _trial = false;
    Wallet::Ticket _ticket = Wallet::kNoTicket;
};
