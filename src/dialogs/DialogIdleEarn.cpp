#include "dialogs/DialogIdleEarn.h"

#include "data/Preference.h"
#include "engine/util/Clock.h"

void DialogIdleEarn::Show() {
    Popup::Show();
    Preference::Instance().DataGame.LastOnlineTime = engine::Clock::LocalNowTicks();
}

void DialogIdleEarn::OnShowComplete() {
    Popup::OnShowComplete();
    Hide();
}
