#pragma once
#include <string>

#include "app/BaseController.h"
#include "engine/core/Object.h"

#ifndef KESTRONY_STORE_PAGE
#define KESTRONY_STORE_PAGE "https://play.google.com/store/apps/details?id=com.kestrony.game"
#endif

class DialogManager;
class ScreenManager;
class AudioController;
class AdsController;
class AnalyticsController;

// The application root: lives for the whole process, publishes the services as statics and
// writes the player record when the application goes to the background or quits.
class GameController : public BaseController {
  public:
    static engine::Ref<::DialogManager> DialogManager;
    static engine::Ref<::ScreenManager> ScreenManager;
    static engine::Ref<::AudioController> AudioController;
    static engine::Ref<::AdsController> AdsController;
    static engine::Ref<::AnalyticsController> AnalyticsController;

    // Address of the game's page in the application store (a per-build setting: define
    // KESTRONY_STORE_PAGE). Only http and https addresses are ever opened.
    static inline std::string StorePageAddress = KESTRONY_STORE_PAGE;

    static ::GameController* Instance() { return BaseController::GameController(); }
    std::string LinkGame() const { return StorePageAddress; }

    void Awake() override;
    void Start() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;
};
