#pragma once

namespace engine {
class GameObject;
}

class DialogManager;

namespace content {

// Sort order of the dialog layer's canvas: above the play screens (kPlayScreensSortOrder).
inline constexpr int kDialogSortOrder = 10;

// Resource paths of the dialogs' templates.
namespace dialog_templates {
inline constexpr const char* kToast = "Prefabs/Dialogs/Toast";
inline constexpr const char* kLevelClear = "Prefabs/Dialogs/DialogLevelClear";
inline constexpr const char* kSecondChance = "Prefabs/Dialogs/DialogSecondChance";
inline constexpr const char* kGameOver = "Prefabs/Dialogs/DialogGameOver";
inline constexpr const char* kShopCanon = "Prefabs/Dialogs/DialogShopCanon";
inline constexpr const char* kSetting = "Prefabs/Dialogs/DialogSetting";
inline constexpr const char* kRateUs = "Prefabs/Dialogs/DialogRateUs";
inline constexpr const char* kDailyMission = "Prefabs/Dialogs/DialogDailyMission";
inline constexpr const char* kPause = "Prefabs/Dialogs/DialogPause";
inline constexpr const char* kQuit = "Prefabs/Dialogs/DialogQuit";
}  // namespace dialog_templates

// Registers the dialogs' templates under their paths (built on first load).
void RegisterDialogTemplates();

// The dialog layer: a screen-space canvas under `parent` carrying the DialogManager, with every
// registered dialog template set on it. Dialogs become its children as they are first asked for.
DialogManager* BuildDialogLayer(engine::GameObject* parent);

}  // namespace content
