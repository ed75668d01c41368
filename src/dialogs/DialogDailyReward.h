#pragma once
#include "dialogs/Popup.h"

// The seven-day reward calendar. For now it marks today's reward as shown
// (`DailyRewardLastTime`) and closes; it pays nothing.
class DialogDailyReward : public Popup {
  public:
    using Popup::Show;
    void Show(int day);
    void OnShowComplete() override;

    int Day() const { return _day; }

  private:
    int _day = 0;
};
