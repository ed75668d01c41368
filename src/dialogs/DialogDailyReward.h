#pragma once
#include <array>
#include <vector>

#include "dialogs/Day.h"
#include "dialogs/Popup.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"

namespace engine::ui {
class Button;
}

// The seven-day reward calendar: once a local day the next day of the cycle is offered. Days 1
// to 3 pay coins; days 4 to 7 give two trial runs of cannon 3 to 6 and open the shop at it, or
// pay coins when that cannon is owned. The day counts as taken when the opening ends.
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
    // Offers day `day` (0 to 6; anything else is read as day 1).
    void Show(int day);
    // Takes the day: DailyRewardLastTime is now and the cycle moves on.
    void OnShowComplete() override;
    // Closes and pays the offered day (or gives the trial runs and opens the shop).
    void Collect();
    // Backing out collects: the day is taken already, the reward is not lost.
    void OnBackPressed() override { Collect(); }
    // Quitting with the day taken but not yet collected pays it straight into the record.
    void OnApplicationQuit() override;

    int CurrentDay() const { return _currentDay; }
    static int CoinBonus(int day);
    // The cannon a day gives trial runs of, or -1 for a coin day.
    static int CannonOfDay(int day) { return day >= kFirstCannonDay && day < kDays ? day : -1; }

  protected:
    void Start() override;

  private:
    void TakeDay();
    // Gives the day's reward: trial runs, or coins (flying into the menu when `animated`).
    // True when the reward was trial runs of a cannon.
    bool Pay(bool animated);

    int _currentDay = 0;
    static constexpr std::array<int, kDays> _coinBonus{100, 400, 1000, 1500, 2000, 2500, 3000};
    bool _taken = true;
    bool _collected = true;
};
