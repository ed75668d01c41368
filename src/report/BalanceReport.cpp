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

    const LevelTable levels(sessions);
    const PlayTimeSeries time(sessions, line.Options.seconds, kTimeSteps);
    const UpgradePayoff payoff(sessions);
    ReportSummary::Setup setup;
    setup.sessions = plan.sessions;
    setup.seconds = line.Options.seconds;
    setup.seedBase = plan.seedBase;
    if (line.FontPath.size()) engine::Font::SetDefaultPath(line.FontPath);
    const engine::Image chart = ReportChart::Draw(levels, time, ReportSummary::Title(setup));

    // Writing takes a moment; a signal then waits until the files are whole, and ends the
    // program as it would have.
    sigset_t stop, before;
    sigemptyset(&stop);
    sigaddset(&stop, SIGINT);
    sigaddset(&stop, SIGTERM);
    sigprocmask(SIG_BLOCK, &stop, &before);
    const int code = Write(line.ReportDir, chart, sessions, levels, [&] {
        return ReportSummary::Markdown(setup, sessions, levels, time, payoff);
    });
    sigprocmask(SIG_SETMASK, &before, nullptr);
    if (code == CommandLine::EXIT_OK && !line.ReportQuiet)
        std::fprintf(stderr, "kestrony: the report is in %s\n", line.ReportDir.c_str());
    return code;
#endif
}

#ifndef __EMSCRIPTEN__
int BalanceReport::Write(const std::string& dir, const engine::Image& chart,
                         const std::vector<SessionRuns>& sessions, const LevelTable& levels,
                         const std::function<std::string()>& markdown) {
    std::string why;
    AtomicFiles files;
    const std::string png = Join(dir, "report.png");
    const std::string pngTemp = files.Begin(png);
    if (!engine::WritePng(pngTemp.c_str(), chart))
        return Fail("--report: cannot write " + pngTemp, CommandLine::EXIT_FAILED);
    if (!files.WriteText(Join(dir, "runs.csv"), LevelTable::RunsCsv(sessions), why) ||
        !files.WriteText(Join(dir, "levels.csv"), levels.LevelsCsv(), why) ||
        !files.Commit(png, why) || !files.WriteText(Join(dir, "report.md"), markdown(), why))
        return Fail("--report: " + why, CommandLine::EXIT_FAILED);
    return CommandLine::EXIT_OK;
}
#endif
