#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "app/BaseController.h"
#include "engine/core/Object.h"
#include "engine/core/WorldShortcuts.h"

// Front of the game-services client. Until the local client exists nobody signs in, so nothing
// is reported; the play control asks `isAuth` before reporting a level.
class GooglePlayServiceManager : public BaseController {
  public:
    static inline engine::Ref<GooglePlayServiceManager> Instance;
    // The one leaderboard: the highest level reached (a per-build setting).
    static inline std::string LeaderboardId = "kestrony_best_level";

    bool isAuth = false;

    void Awake() override {
        Instance = this;
        engine::DontDestroyOnLoad(gameObject());
    }
    void ReportScore(std::string_view /*id*/, int /*score*/, std::function<void()> /*callback*/) {}
};
