#include "services/GooglePlayServiceManager.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/util/Log.h"
#include "services/CloudSave.h"
#include "services/LocalGameServices.h"
#include "services/LocalServicesConfig.h"
#include "services/PageReplayClaims.h"
#include "services/ServerClient.h"
#include "services/ServerConnection.h"

void GooglePlayServiceManager::Awake() {
    Instance = this;
    LeaderboardId = LocalServicesConfig::Current().leaderboardId;
    engine::DontDestroyOnLoad(gameObject());
}

void GooglePlayServiceManager::OnDestroy() {
    if (Instance.Get() == this) Instance = nullptr;
}

void GooglePlayServiceManager::Start() {
    engine::Log::Info("GooglePlayServiceManager start");
    LocalGameServices::Instance().Activate();
    // Every achievement earned on this device goes to the game server (it keeps the highest
    // progress): those unlocked before it knew the player, or while it could not be reached.
    if (ServerClient* client = ServerClient::Current()) {
        const LocalGameServices& local = LocalGameServices::Instance();
        const LocalGameServices::Score* best = local.Best(LeaderboardId);
        for (const LocalGameServices::Achievement& a : LocalGameServices::kAchievements)
            if (local.Unlocked(a.id) || (best && best->value >= a.level))
                client->Achievements.Report(a.id);
    }
    if (_authOnStart) {
        LocalGameServices::Instance().Authenticate([this](bool success) {
            engine::Log::Info("GooglePlayServiceManager authen success:%s",
                              success ? "True" : "False");
            isAuth = success;
        });
    }
}

void GooglePlayServiceManager::Update() {
    // The server's answers come in at a frame's start; they never change the play.
    if (ServerConnection* server = ServerConnection::Current()) server->Pump();
    if (ServerClient* client = ServerClient::Current()) client->Pump();
    if (CloudSave* cloud = CloudSave::Current()) cloud->Pump();
    if (PageReplayClaims* claims = PageReplayClaims::Current()) claims->Pump();
}

void GooglePlayServiceManager::ReportSurvivalBest(int score) {
    if (ServerConnection* server = ServerConnection::Current())
        server->Report(ServerConnection::Board::Survival, score);
}

ServiceListScreen* GooglePlayServiceManager::Screen() {
    if (_screen) return _screen.Get();
    if (!ScreenPrefab) {
        engine::Log::Error("no template for the services screen");
        return nullptr;
    }
    _screen = ScreenPrefab->Instantiate(gameObject())->GetComponent<ServiceListScreen>();
    return _screen.Get();
}

ServerBoardScreen* GooglePlayServiceManager::BoardScreen() {
    if (_boardScreen) return _boardScreen.Get();
    if (!ServerBoardPrefab) {
        engine::Log::Error("no template for the server's board screen");
        return nullptr;
    }
    _boardScreen = ServerBoardPrefab->Instantiate(gameObject())->GetComponent<ServerBoardScreen>();
    return _boardScreen.Get();
}

void GooglePlayServiceManager::OpenBoard() {
    if (ServerClient::Current()) {
        if (ServerBoardScreen* board = BoardScreen()) {
            if (_screen) _screen->Hide();
            board->Show(ServerConnection::Board::BestLevel, ServerLists::Period::AllTime);
            return;
        }
    }
    if (ServiceListScreen* screen = Screen()) screen->ShowLeaderboard(LeaderboardId);
}

void GooglePlayServiceManager::OpenAchievements() {
    if (_boardScreen) _boardScreen->Hide();
    if (ServiceListScreen* screen = Screen()) screen->ShowAchievements();
}

void GooglePlayServiceManager::ShowLeaderBoard() {
    engine::Log::Info("ShowLeaderBoard");
    if (isAuth) {
        OpenBoard();
        return;
    }
    LocalGameServices::Instance().Authenticate([this](bool success) {
        if (!success) return;
        engine::Log::Info("Authenticate");
        OpenBoard();
    });
}

void GooglePlayServiceManager::ShowAchievement() {
    if (isAuth) {
        OpenAchievements();
        return;
    }
    LocalGameServices::Instance().Authenticate([this](bool success) {
        if (!success) {
            engine::Log::Error("Sign in fail");
            return;
        }
        OpenAchievements();
    });
}

void GooglePlayServiceManager::UnlockAchievement(std::string_view id,
                                                 std::function<void()> callback) {
    if (ServerClient* client = ServerClient::Current()) client->Achievements.Report(id);
    LocalGameServices::Instance().ReportProgress(id, 100.0, [&callback](bool success) {
        if (success && callback) callback();
    });
}

void GooglePlayServiceManager::ReportScore(std::string_view id, int score,
                                           std::function<void()> callback) {
    if (ServerConnection* server = ServerConnection::Current(); server && id == LeaderboardId)
        server->Report(ServerConnection::Board::BestLevel, score);
    LocalGameServices::Instance().ReportScore(id, score, [&](bool success) {
        if (!success) return;
        // The local client's achievements follow the best level cleared (the score).
        for (const LocalGameServices::Achievement& a : LocalGameServices::kAchievements)
            if (score >= a.level && !LocalGameServices::Instance().Unlocked(a.id))
                UnlockAchievement(a.id, nullptr);
        if (callback) callback();
    });
}
