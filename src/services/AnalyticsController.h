#pragma once
#include <cstdio>
#include <string>
#include <string_view>

#include "app/BaseController.h"

// The sink of analytics events. Parts of the game name their moments through it; by default it
// records nothing. With a log file opened (--analytics-log) every event becomes one JSON line:
// {"name":..., "parameter":..., "value":..., "time":...}, time in seconds since the run began.
class AnalyticsController : public BaseController {
  public:
    static constexpr const char* WATCH_ADS = "Watch_ads";
    static constexpr const char* WATCH_ADS_TYPE = "Type";
    static constexpr const char* START_TUTORIAL_STEP = "Start_tutorial";
    static constexpr const char* STEP = "Step";
    static constexpr const char* GAME_OVER = "Game_over";
    static constexpr const char* SCORE = "Score";
    static constexpr const char* USE_THEME = "Use_theme";
    static constexpr const char* NAME = "Name";
    static constexpr const char* DAILY_REWARD = "Daily_Reward";
    static constexpr const char* DAY = "Day";
    static constexpr const char* FINISH_TUTORIAL = "Finish_tutorial";
    static constexpr const char* SPIN = "Spin";
    static constexpr const char* Gem = "Gem";
    static constexpr const char* Gem2 = "GemX2";
    static constexpr const char* START_GAME = "Start_game";
    static constexpr const char* USE_BIN = "Use_bin";

    void LogEvent(std::string_view eventName);
    void LogEvent(std::string_view eventName, std::string_view paramName, float paramValue);
    void LogEvent(std::string_view eventName, std::string_view paramName,
                  std::string_view paramValue);
    void LogEvent(std::string_view eventName, std::string_view paramName, const char* paramValue) {
        LogEvent(eventName, paramName, std::string_view(paramValue));
    }

    // Starts writing the events of this run to `path` (truncated). False when it cannot be
    // opened; nothing is recorded then.
    static bool OpenLog(const std::string& path);
    static void CloseLog();
    // Events written so far to the log.
    static int LoggedEvents() { return _logged; }

  private:
    static void Write(std::string_view name, std::string_view param, const char* valueJson);

    static inline std::FILE* _log = nullptr;
    static inline int _logged = 0;
};
