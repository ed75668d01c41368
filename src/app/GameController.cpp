#include "app/GameController.h"

#include "app/ScreenManager.h"
#include "audio/AudioController.h"
#include "data/Preference.h"
#include "dialogs/DialogManager.h"
#include "dialogs/SaveProblemBanner.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/WorldShortcuts.h"
#include "engine/util/Clock.h"
#include "services/AdsController.h"
#include "services/AnalyticsController.h"
#include "services/ServerConnection.h"

namespace {

// Tells the game-services server the record's bests as they stand (its boards keep maxima):
// levels cleared before the server knew the player, or a survival run left unfinished, still
// reach their boards.
void ReportRecordBests() {
    ServerConnection* server = ServerConnection::Current();
    if (!server) return;
    const DataGame& data = Preference::Instance().DataGame;
    server->Report(ServerConnection::Board::BestLevel, data.CurrentLevel);
    server->Report(ServerConnection::Board::Survival, data.HighScore);
}

}  // namespace

engine::Ref<DialogManager> GameController::DialogManager;
engine::Ref<ScreenManager> GameController::ScreenManager;
engine::Ref<AudioController> GameController::AudioController;
engine::Ref<AdsController> GameController::AdsController;
engine::Ref<AnalyticsController> GameController::AnalyticsController;

void GameController::Awake() {
    engine::Time::targetFrameRate = 60;
    // A service missing below the root leaves its static empty.
    DialogManager = gameObject()->GetComponentInChildren<::DialogManager>(true);
    ScreenManager = gameObject()->GetComponentInChildren<::ScreenManager>(true);
    AudioController = gameObject()->GetComponentInChildren<::AudioController>(true);
    AdsController = gameObject()->GetComponentInChildren<::AdsController>(true);
    AnalyticsController = gameObject()->GetComponentInChildren<::AnalyticsController>(true);
    // The player hears of a save that cannot be made, whichever stage is open.
    if (!gameObject()->GetComponentInChildren<SaveProblemBanner>(true))
        SaveProblemBanner::Create(gameObject());
}

void GameController::Start() {
    engine::Screen::sleepTimeout = engine::Screen::kNeverSleep;
    engine::DontDestroyOnLoad(gameObject());
    ReportRecordBests();
}

void GameController::OnApplicationPause(bool paused) {
    auto& pref = Preference::Instance();
    if (paused) pref.DataGame.LastOnlineTime = engine::Clock::LocalNowTicks();
    pref.SaveData();
}

void GameController::OnApplicationQuit() {
    ReportRecordBests();
    auto& pref = Preference::Instance();
    pref.DataGame.LastOnlineTime = engine::Clock::LocalNowTicks();
    pref.SaveData();
}
