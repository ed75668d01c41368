#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/render/Image.h"
#include "report/LevelTable.h"
#include "report/SessionRuns.h"

class CommandLine;

// `kestrony --report DIR`: plays the sessions on worker processes and writes runs.csv,
// levels.csv, report.png and report.md into DIR, each through a temporary file, so that an
// interrupted report leaves no half-written file under a final name.
class BalanceReport {
  public:
    // The program's exit code: 0 done, 1 a session or a file failed, 2 a bad value, 128 + the
    // signal when SIGINT, SIGTERM or SIGHUP stopped it.
    static int Run(const CommandLine& line);

    // The worker's side: `--report-rows` prints the bot's runs as the parent reads them.
    static int PrintRows(const class AutoPlayReport& report);
    // The worker ends with the report that started it, even one killed outright.
    static void FollowParent();

    // The last step of Run: writes the four files into `dir` through temporaries and moves
    // them into place; a stop signal that `held` kept back meanwhile leaves none of them
    // (128 + the signal).
    static int Write(const std::string& dir, const engine::Image& chart,
                     const std::vector<SessionRuns>& sessions, const LevelTable& levels,
                     const std::function<std::string()>& markdown, class HeldStopSignals& held);
};
