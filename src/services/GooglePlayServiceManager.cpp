#include "services/GooglePlayServiceManager.h"

#include <utility>

#include "content/ui/ServiceScreens.h"
#include "engine/core/GameObject.h"
#include "engine/util/Log.h"
#include "services/LocalGameServices.h"
#include "services/LocalServicesConfig.h"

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

ServiceListScreen* GooglePlayServiceManager::Screen() {
    if (!_screen) _screen = content::ui::BuildServiceListScreen(gameObject());
    return _screen.Get();
}

void GooglePlayServiceManager::ShowLeaderBoard() {
    engine::Log::Info("ShowLeaderBoard");
    if (isAuth) {
        Screen()->ShowLeaderboard(LeaderboardId);
        return;
    }
    LocalGameServices::Instance().Authenticate([this](bool success) {
        if (!success) return;
        engine::Log::Info("Authenticate");
        Screen()->ShowLeaderboard(LeaderboardId);
    });
}

void GooglePlayServiceManager::ShowAchievement() {
    if (isAuth) {
        Screen()->ShowAchievements();
        return;
    }
    LocalGameServices::Instance().Authenticate([this](bool success) {
        if (success)
            Screen()->ShowAchievements();
        else
            engine::Log::Error("Sign in fail");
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
    LocalGameServices::Instance().ReportScore(id, score, [&](bool success) {
        if (!success) return;
        // The local client's achievements follow the best level reported.
        for (const LocalGameServices::Achievement& a : LocalGameServices::kAchievements)
            if (score >= a.level && !LocalGameServices::Instance().Unlocked(a.id))
                UnlockAchievement(a.id, nullptr);
        if (callback) callback();
    });
}
