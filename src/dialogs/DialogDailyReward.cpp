#include "dialogs/DialogDailyReward.h"

#include "data/Preference.h"
#include "engine/util/Clock.h"

void DialogDailyReward::Show(int day) {
    _day = day;
    Popup::Show();
    Preference::Instance().DataGame.DailyRewardLastTime = engine::Clock::LocalNowTicks();
}

void DialogDailyReward::OnShowComplete() {
    Popup::OnShowComplete();
    Hide();
}
