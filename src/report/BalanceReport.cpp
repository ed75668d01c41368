#include "report/BalanceReport.h"

#include <signal.h>
#ifdef __linux__
#include <sys/prctl.h>
#endif

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "bot/AutoPlayReport.h"
#include "engine/render/Font.h"
#include "engine/render/PngWriter.h"
#include "report/AtomicFiles.h"
#include "report/HeldStopSignals.h"
#include "report/LevelTable.h"
#include "report/PlayTimeSeries.h"
#include "report/ReportChart.h"
#include "report/ReportSummary.h"
#include "report/SessionPool.h"
#include "report/UpgradePayoff.h"

namespace {

#ifndef __EMSCRIPTEN__
// Points of the over-play-time charts.
constexpr int kTimeSteps = 120;

std::string Join(const std::string& folder, const char* name) {
    if (!folder.empty() && folder.back() == '/') return folder + name;
    return folder + "/" + name;
}
#endif

int Fail(const std::string& why, int code) {
    std::fprintf(stderr, "kestrony: %s\n", why.c_str());
    return code;
}

}  // namespace

int BalanceReport::PrintRows(const AutoPlayReport& report) {
    return SessionRuns::Print(report.runs(), stdout) ? CommandLine::EXIT_OK
                                                     : CommandLine::EXIT_FAILED;
}

void BalanceReport::FollowParent() {
#ifdef __linux__
    prctl(PR_SET_PDEATHSIG, SIGKILL);
#endif
}

int BalanceReport::Run(const CommandLine& line) {
#ifdef __EMSCRIPTEN__
    (void)line;
    return Fail("--report is not available in the web build", CommandLine::EXIT_USAGE);
#else
    SessionPool::Plan plan;
    char seconds[40];
    std::snprintf(seconds, sizeof seconds, "%.17g", line.Options.seconds);
    plan.arguments = {"--report-rows", "--seconds", seconds};
    if (!line.FontPath.empty()) {
        plan.arguments.push_back("--font");
        plan.arguments.push_back(line.FontPath);
    }
    plan.sessions = static_cast<int>(line.ReportSessions);
    plan.seedBase = line.ReportSeedBase;
    plan.jobs = line.ReportJobs > 0 ? line.ReportJobs : SessionPool::Cores();
    plan.jobs = std::min(plan.jobs, plan.sessions);
    plan.progress = !line.ReportQuiet;

    std::vector<SessionRuns> sessions;
    std::string why;
    int signal = 0;
    SessionPool pool;
    switch (pool.Play(plan, sessions, why, signal)) {
        case SessionPool::Result::Done:
            break;
        case SessionPool::Result::Failed:
            return Fail("--report: " + why, CommandLine::EXIT_FAILED);
        case SessionPool::Result::Interrupted:
            std::fprintf(stderr, "kestrony: the report was stopped; nothing was written\n");
            return 128 + signal;
    }

    // From here a stop signal waits until the files are written, and then undoes them.
    HeldStopSignals held;
    const LevelTable levels(sessions);
    const PlayTimeSeries time(sessions, line.Options.seconds, kTimeSteps);
    const UpgradePayoff payoff(sessions);
    ReportSummary::Setup setup;
    setup.sessions = plan.sessions;
    setup.seconds = line.Options.seconds;
    setup.seedBase = plan.seedBase;
    if (line.FontPath.size()) engine::Font::SetDefaultPath(line.FontPath);
    const engine::Image chart = ReportChart::Draw(levels, time, ReportSummary::Title(setup));
    const int code = Write(
        line.ReportDir, chart, sessions, levels,
        [&] { return ReportSummary::Markdown(setup, sessions, levels, time, payoff); }, held);
    if (code == CommandLine::EXIT_OK && !line.ReportQuiet)
        std::fprintf(stderr, "kestrony: the report is in %s\n", line.ReportDir.c_str());
    return code;
#endif
}

#ifndef __EMSCRIPTEN__
int BalanceReport::Write(const std::string& dir, const engine::Image& chart,
                         const std::vector<SessionRuns>& sessions, const LevelTable& levels,
                         const std::function<std::string()>& markdown, HeldStopSignals& held) {
    auto stopped = [](int signal) {
        std::fprintf(stderr, "kestrony: the report was stopped; nothing was written\n");
        return 128 + signal;
    };
    std::string why;
    AtomicFiles files;
    const char* const names[] = {"report.png", "runs.csv", "levels.csv", "report.md"};
    const std::string png = Join(dir, names[0]);
    const std::string pngTemp = files.Begin(png);
    if (!engine::WritePng(pngTemp.c_str(), chart))
        return Fail("--report: cannot write " + pngTemp, CommandLine::EXIT_FAILED);
    if (!files.Stage(Join(dir, names[1]), LevelTable::RunsCsv(sessions), why) ||
        !files.Stage(Join(dir, names[2]), levels.LevelsCsv(), why) ||
        !files.Stage(Join(dir, names[3]), markdown(), why))
        return Fail("--report: " + why, CommandLine::EXIT_FAILED);
    // A signal while writing: the files never get their names (an older report stays).
    if (const int signal = held.Take()) return stopped(signal);
    if (!files.CommitAll(why)) return Fail("--report: " + why, CommandLine::EXIT_FAILED);
    // One during the renames themselves: the new files go again.
    if (const int signal = held.Take()) {
        for (const char* name : names) std::remove(Join(dir, name).c_str());
        return stopped(signal);
    }
    return CommandLine::EXIT_OK;
}
#endif
