#pragma once

class DialogManager;

namespace content {

namespace dialog_templates {
inline constexpr const char* kDailyReward = "Prefabs/Dialogs/DialogDailyReward";
inline constexpr const char* kIdleEarn = "Prefabs/Dialogs/DialogIdleEarn";
}  // namespace dialog_templates

// The templates of the dialogs that bring players back: the reward calendar, the idle earnings,
// the daily missions, the settings and the rating prompt.
void RegisterRewardDialogTemplates();
void SetRewardDialogTemplates(DialogManager& manager);

}  // namespace content
