#pragma once
#include <string>
#include <vector>

#include "report/LevelTable.h"
#include "report/PlayTimeSeries.h"
#include "report/SessionRuns.h"
#include "report/UpgradePayoff.h"

// report.md: the headline figures, the chart and the table per level, readable on its own.
// Only the sessions' results go in (no clock, no worker count), so equal inputs give equal
// bytes.
class ReportSummary {
  public:
    struct Setup {
        int sessions = 0;
        double seconds = 0.0;
        uint64_t seedBase = 1;
    };
    static std::string Title(const Setup& setup);
    static std::string Markdown(const Setup& setup, const std::vector<SessionRuns>& sessions,
                                const LevelTable& levels, const PlayTimeSeries& time,
                                const UpgradePayoff& payoff);
};
