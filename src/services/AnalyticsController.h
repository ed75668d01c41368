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

    // Starts writing the events of this run to `path` (truncated), a regular file. False, with
    // the reason in LogProblem(), when it cannot be opened; nothing is recorded then.
    static bool OpenLog(const std::string& path);
    // Closes the log; false when it failed at some point (LogProblem() says how).
    static bool CloseLog();
    // Events written so far to the log.
    static int LoggedEvents() { return _logged; }
    // Events that could not be written (a full disk): the first failure is logged once, the
    // events after it are counted here.
    static int LostEvents() { return _lost; }
    // Why the log failed, empty while it has not.
    static const std::string& LogProblem() { return _problem; }

  private:
    // Starts a line with its name and parameter (an empty one as null when asked); false, and
    // nothing written, when no log is open or it has failed (the event is counted as lost).
    static bool OpenLine(std::string_view name, std::string_view param, bool emptyParamIsNull);
    static void Write(std::string_view name, std::string_view param, const char* valueJson);
    static void WriteString(std::string_view name, std::string_view param, std::string_view value);
    // After an event's text: flushes it and notes a failure.
    static void Finish();

    static inline std::FILE* _log = nullptr;
    static inline std::string _path;
    static inline int _logged = 0;
    static inline int _lost = 0;
    static inline std::string _problem;
};
