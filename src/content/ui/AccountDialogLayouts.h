#pragma once

class DialogManager;

namespace content {

namespace dialog_templates {
inline constexpr const char* kLinkDevice = "Prefabs/Dialogs/DialogLinkDevice";
inline constexpr const char* kDeleteData = "Prefabs/Dialogs/DialogDeleteData";
}  // namespace dialog_templates

// The templates of the game-server account's dialogs opened from the settings: linking a device
// and the confirmation before deleting the player's data.
void RegisterAccountDialogTemplates();
void SetAccountDialogTemplates(DialogManager& manager);

}  // namespace content
