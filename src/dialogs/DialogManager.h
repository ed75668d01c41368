#pragma once
#include <vector>

#include "app/BaseController.h"
#include "engine/core/Object.h"

namespace engine {
class Prefab;
}

class Popup;
class Toast;
class DialogLevelClear;
class DialogSecondChance;
class DialogGameOver;
class DialogShopCanon;
class DialogIdleEarn;
class DialogDailyReward;
class DialogSetting;
class DialogRateUs;
class DialogDailyMission;
class DialogPause;
class DialogQuit;
class DialogLinkDevice;
class DialogDeleteData;
class DialogCloudSave;

// Owns every dialog: makes each kind from its template the first time it is asked for, as an
// inactive child of its own interface element (the dialog layer), and keeps that one instance.
// An accessor never shows its dialog. The back key closes the topmost open dialog; with none up
// it pauses a run being played, or asks whether to quit on the main menu (desktop). P pauses
// and resumes a run.
class DialogManager : public BaseController {
  public:
    // Every dialog made so far, in order of creation.
    std::vector<engine::Ref<Popup>> ListDialogs;

    // Templates, set in the scene. A kind without one is made as a bare dialog (no panel).
    const engine::Prefab* ToastPrefabs = nullptr;
    const engine::Prefab* LevelClearPrefabs = nullptr;
    const engine::Prefab* SecondChancePrefab = nullptr;
    const engine::Prefab* GameOverPrefab = nullptr;
    const engine::Prefab* ShopCanonPrefab = nullptr;
    const engine::Prefab* OfflineEarnPrefab = nullptr;
    const engine::Prefab* DailyReward = nullptr;
    const engine::Prefab* SettingPrefab = nullptr;
    const engine::Prefab* RateUsPrefab = nullptr;
    const engine::Prefab* DailyMission = nullptr;
    const engine::Prefab* PausePrefab = nullptr;
    const engine::Prefab* QuitPrefab = nullptr;
    const engine::Prefab* LinkDevicePrefab = nullptr;
    const engine::Prefab* DeleteDataPrefab = nullptr;
    const engine::Prefab* CloudSavePrefab = nullptr;

    ::Toast* Toast();
    ::DialogLevelClear* DialogLevelClear();
    ::DialogSecondChance* DialogSecondChance();
    ::DialogGameOver* DialogGameOver();
    ::DialogShopCanon* DialogShopCanon();
    ::DialogIdleEarn* DialogIdleEarn();
    ::DialogDailyReward* DialogDailyReward();
    ::DialogSetting* DialogSetting();
    ::DialogRateUs* DialogRateUs();
    ::DialogDailyMission* DialogDailyMission();
    ::DialogPause* DialogPause();
    ::DialogQuit* DialogQuit();
    ::DialogLinkDevice* DialogLinkDevice();
    ::DialogDeleteData* DialogDeleteData();
    ::DialogCloudSave* DialogCloudSave();

    // Hides every dialog whose object is active.
    void HideAllDialog();
    // Dialogs whose object is active (opening, open or closing).
    int GetNumberActiveDialog() const;
    // The open dialog (shown, not closing) drawn above every other, or null.
    Popup* TopmostOpenDialog() const;

    // The back key (Escape; Android's back) goes to the topmost open dialog and nowhere else;
    // with no dialog up at all it goes to the screen below: a run pauses, the menu asks to quit.
    void Update() override;
    // A run being played when the application goes to the background comes back paused.
    void OnApplicationPause(bool paused) override;

  private:
    void OnBackKey();
    void OnPauseKey();
    // Instantiates the template, inactive, under this object (local placement kept), and lists it.
    Popup* createDialog(const engine::Prefab* prefab);
    template <class T>
    T* Cached(engine::Ref<T>& cache, const engine::Prefab* prefab, const char* name);

    engine::Ref<::Toast> _toast;
    engine::Ref<::DialogLevelClear> _levelClearPrefabs;
    engine::Ref<::DialogSecondChance> _dialogSecondChance;
    engine::Ref<::DialogGameOver> _dialogGameOver;
    engine::Ref<::DialogShopCanon> _dialogShopCanon;
    engine::Ref<::DialogIdleEarn> _dialogIdleEarn;
    engine::Ref<::DialogDailyReward> _dialogDailyReward;
    engine::Ref<::DialogSetting> _dialogSetting;
    engine::Ref<::DialogRateUs> _dialogRateUs;
    engine::Ref<::DialogDailyMission> _dialogDailyMission;
    engine::Ref<::DialogPause> _dialogPause;
    engine::Ref<::DialogQuit> _dialogQuit;
    engine::Ref<::DialogLinkDevice> _dialogLinkDevice;
    engine::Ref<::DialogDeleteData> _dialogDeleteData;
    engine::Ref<::DialogCloudSave> _dialogCloudSave;
};
