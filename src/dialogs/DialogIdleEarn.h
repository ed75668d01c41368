#pragma once
#include "dialogs/Popup.h"

// Earnings for the time the game was away. For now it only restarts the away clock
// (`LastOnlineTime`) and closes; it pays nothing.
class DialogIdleEarn : public Popup {
  public:
    void Show() override;
    void OnShowComplete() override;
};
