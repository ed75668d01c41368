#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "app/BaseController.h"
#include "engine/core/Object.h"
#include "engine/core/WorldShortcuts.h"
#include "services/ServerBoardScreen.h"
#include "services/ServiceListScreen.h"

namespace engine {
class Prefab;
}

// Front of the game-services client (here the local one): signs in on the first frame, reports
// the best level to the leaderboard, shows the leaderboard and the achievements, unlocks
// achievements. The play control asks `isAuth` before reporting a level.
class GooglePlayServiceManager : public BaseController {
  public:
    static inline engine::Ref<GooglePlayServiceManager> Instance;
    // The one leaderboard: the highest level cleared (a per-build setting, from the services
    // settings when the manager wakes).
    static inline std::string LeaderboardId = "kestrony_best_level";

    // The start-up sign-in succeeded.
    bool isAuth = false;

    void ShowLeaderBoard();
    void ShowAchievement();
    void UnlockAchievement(std::string_view id, std::function<void()> callback);
    void ReportScore(std::string_view id, int score, std::function<void()> callback);
    // A survival run's best score (only the game-services server keeps a survival board).
    void ReportSurvivalBest(int score);

    // The template of the screen the local client shows its lists on (set by the stage's
    // builder).
    const engine::Prefab* ScreenPrefab = nullptr;
    // That screen, made under the manager when first needed; null without a template.
    ServiceListScreen* Screen();
    // The game server's boards (with --server), made alike.
    const engine::Prefab* ServerBoardPrefab = nullptr;
    ServerBoardScreen* BoardScreen();

  public:
    // Engine callbacks.
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

  private:
    // Sign in on the first frame.
    bool _authOnStart = true;
    engine::Ref<ServiceListScreen> _screen;
    engine::Ref<ServerBoardScreen> _boardScreen;

    // The leaderboard: the server's boards with a server, the local list without.
    void OpenBoard();
    void OpenAchievements();
};
