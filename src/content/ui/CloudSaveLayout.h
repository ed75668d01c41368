#pragma once

class DialogManager;

namespace content {

inline constexpr const char* kCloudSaveTemplate = "Prefabs/Dialogs/DialogCloudSave";

// Registers the cloud save's dialog template and sets it on the dialog manager.
void RegisterCloudSaveTemplate();
void SetCloudSaveTemplate(DialogManager& manager);

}  // namespace content
