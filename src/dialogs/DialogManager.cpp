#include "dialogs/DialogManager.h"

#include "app/GameController.h"
#include "app/ScreenManager.h"
#include "dialogs/DialogCloudSave.h"
#include "dialogs/DialogDailyMission.h"
#include "dialogs/DialogDailyReward.h"
#include "dialogs/DialogDeleteData.h"
#include "dialogs/DialogGameOver.h"
#include "dialogs/DialogIdleEarn.h"
#include "dialogs/DialogLevelClear.h"
#include "dialogs/DialogLinkDevice.h"
#include "dialogs/DialogPause.h"
#include "dialogs/DialogQuit.h"
#include "dialogs/DialogRateUs.h"
#include "dialogs/DialogSecondChance.h"
#include "dialogs/DialogSetting.h"
#include "dialogs/Toast.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/World.h"
#include "engine/platform/Input.h"
#include "engine/ui/RectTransform.h"
#include "engine/util/Log.h"
#include "gameplay/PlayController.h"
#include "services/AdsController.h"
#include "shop/DialogShopCanon.h"

Popup* DialogManager::createDialog(const engine::Prefab* prefab) {
    engine::GameObject* copy = prefab->Instantiate();
    copy->SetActive(false);
    copy->transform().SetParent(&transform(), false);
    Popup* popup = copy->GetComponent<Popup>();
    if (popup) ListDialogs.emplace_back(popup);
    return popup;
}

template <class T>
T* DialogManager::Cached(engine::Ref<T>& cache, const engine::Prefab* prefab, const char* name) {
    if (cache) return cache.Get();
    T* dialog = nullptr;
    if (prefab) {
        Popup* popup = createDialog(prefab);
        dialog = dynamic_cast<T*>(popup);
        if (!dialog) {
            engine::Log::Error("<DialogManager> template of %s holds no such dialog", name);
            if (popup) engine::Destroy(popup->gameObject());
            std::erase_if(ListDialogs, [popup](const engine::Ref<Popup>& p) { return p == popup; });
        }
    }
    if (!dialog) {
        // No template (tests that load no content): the dialog works without a panel.
        engine::GameObject* go = engine::World::Current().CreateObject(name, gameObject());
        engine::ui::RectTransform::Ensure(go)->Stretch();
        go->SetActive(false);
        dialog = go->AddComponent<T>();
        ListDialogs.emplace_back(dialog);
    }
    cache = dialog;
    return dialog;
}

::Toast* DialogManager::Toast() { return Cached(_toast, ToastPrefabs, "Toast"); }
::DialogLevelClear* DialogManager::DialogLevelClear() {
    return Cached(_levelClearPrefabs, LevelClearPrefabs, "DialogLevelClear");
}
::DialogSecondChance* DialogManager::DialogSecondChance() {
    return Cached(_dialogSecondChance, SecondChancePrefab, "DialogSecondChance");
}
::DialogGameOver* DialogManager::DialogGameOver() {
    return Cached(_dialogGameOver, GameOverPrefab, "DialogGameOver");
}
::DialogShopCanon* DialogManager::DialogShopCanon() {
    return Cached(_dialogShopCanon, ShopCanonPrefab, "DialogShopCanon");
}
::DialogIdleEarn* DialogManager::DialogIdleEarn() {
    return Cached(_dialogIdleEarn, OfflineEarnPrefab, "DialogIdleEarn");
}
::DialogDailyReward* DialogManager::DialogDailyReward() {
    return Cached(_dialogDailyReward, DailyReward, "DialogDailyReward");
}
::DialogSetting* DialogManager::DialogSetting() {
    return Cached(_dialogSetting, SettingPrefab, "DialogSetting");
}
::DialogRateUs* DialogManager::DialogRateUs() {
    return Cached(_dialogRateUs, RateUsPrefab, "DialogRateUs");
}
::DialogDailyMission* DialogManager::DialogDailyMission() {
    return Cached(_dialogDailyMission, DailyMission, "DialogDailyMission");
}
::DialogPause* DialogManager::DialogPause() {
    return Cached(_dialogPause, PausePrefab, "DialogPause");
}
::DialogQuit* DialogManager::DialogQuit() { return Cached(_dialogQuit, QuitPrefab, "DialogQuit"); }
::DialogLinkDevice* DialogManager::DialogLinkDevice() {
    return Cached(_dialogLinkDevice, LinkDevicePrefab, "DialogLinkDevice");
}
::DialogDeleteData* DialogManager::DialogDeleteData() {
    return Cached(_dialogDeleteData, DeleteDataPrefab, "DialogDeleteData");
}
::DialogCloudSave* DialogManager::DialogCloudSave() {
    return Cached(_dialogCloudSave, CloudSavePrefab, "DialogCloudSave");
}

void DialogManager::HideAllDialog() {
    for (size_t i = 0; i < ListDialogs.size(); ++i) {
        Popup* p = ListDialogs[i].Get();
        if (p && p->gameObject()->activeSelf()) p->Hide();
    }
}

int DialogManager::GetNumberActiveDialog() const {
    int n = 0;
    for (const auto& p : ListDialogs)
        if (p && p->gameObject()->activeSelf()) ++n;
    return n;
}

Popup* DialogManager::TopmostOpenDialog() const {
    Popup* top = nullptr;
    int topIndex = -1;
    for (const auto& ref : ListDialogs) {
        Popup* p = ref.Get();
        if (!p || !p->IsOpen()) continue;
        const int index = p->transform().GetSiblingIndex();
        if (index > topIndex) {
            top = p;
            topIndex = index;
        }
    }
    return top;
}

namespace {

::PlayController* Play() {
    return GameController::ScreenManager ? GameController::ScreenManager->PlayController.Get()
                                         : nullptr;
}

}  // namespace

void DialogManager::Update() {
    // A video on its card holds the keys: back closes it early, nothing below hears them.
    if (AdsController* ads = GameController::AdsController.Get(); ads && ads->ShowingVideo()) {
        if (engine::Input::GetKeyDown(engine::KeyCode::Escape)) ads->videoCard()->Close();
        return;
    }
    if (engine::Input::GetKeyDown(engine::KeyCode::Escape))
        OnBackKey();
    else if (engine::Input::GetKeyDown(engine::KeyCode::P))
        OnPauseKey();
}

void DialogManager::OnBackKey() {
    if (Popup* top = TopmostOpenDialog()) {
        top->OnBackPressed();
        return;
    }
    // A dialog still closing holds the key: the screen below is not in front yet.
    if (GetNumberActiveDialog() > 0) return;
    ::PlayController* play = Play();
    if (!play) return;
    if (DialogPause::CanPause(play, this))
        DialogPause()->Show();
    else if (play->GameStatus == PlayController::Game_Status::START && DialogQuit::Available())
        DialogQuit()->Show();
}

void DialogManager::OnPauseKey() {
    Popup* top = TopmostOpenDialog();
    if (top && top == _dialogPause.Get())
        _dialogPause->Resume();
    else if (DialogPause::CanPause(Play(), this))
        DialogPause()->Show();
}

void DialogManager::OnApplicationPause(bool paused) {
    if (paused && DialogPause::CanPause(Play(), this)) DialogPause()->Show();
}
