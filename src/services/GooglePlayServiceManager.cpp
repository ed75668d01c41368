#include "services/GooglePlayServiceManager.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/util/Log.h"
#include "services/CloudSave.h"
#include "services/LocalGameServices.h"
#include "services/LocalServicesConfig.h"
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
    if (CloudSave* cloud = CloudSave::Current()) cloud->Pump();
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

void GooglePlayServiceManager::ShowLeaderBoard() {
    engine::Log::Info("ShowLeaderBoard");
    if (isAuth) {
        if (ServiceListScreen* screen = Screen()) screen->ShowLeaderboard(LeaderboardId);
        return;
    }
    LocalGameServices::Instance().Authenticate([this](bool success) {
        if (!success) return;
        engine::Log::Info("Authenticate");
        if (ServiceListScreen* screen = Screen()) screen->ShowLeaderboard(LeaderboardId);
    });
}

void GooglePlayServiceManager::ShowAchievement() {
    if (isAuth) {
        if (ServiceListScreen* screen = Screen()) screen->ShowAchievements();
        return;
    }
    LocalGameServices::Instance().Authenticate([this](bool success) {
        if (!success) {
            engine::Log::Error("Sign in fail");
            return;
        }
        if (ServiceListScreen* screen = Screen()) screen->ShowAchievements();
    });
}

void GooglePlayServiceManager::UnlockAchievement(std::string_view id,
                                                 std::function<void()> callback) {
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
