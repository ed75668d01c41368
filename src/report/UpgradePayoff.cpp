#include "report/UpgradePayoff.h"

#include <cmath>

using Outcome = AutoPlayReport::Outcome;

const char* UpgradePayoff::Name(int bought) {
    static const char* const kNames[Kinds] = {"nothing", "fire speed", "fire power", "both"};
    return bought >= 0 && bought < Kinds ? kNames[bought] : "?";
}

UpgradePayoff::UpgradePayoff(const std::vector<SessionRuns>& sessions) {
    for (const SessionRuns& s : sessions)
        for (size_t i = 1; i < s.runs.size(); ++i) {
            const AutoPlayReport::Run& before = s.runs[i - 1];
            const AutoPlayReport::Run& retry = s.runs[i];
            if (before.outcome != Outcome::Lost || retry.level != before.level) continue;
            const bool speed = retry.fireSpeed > before.fireSpeed;
            const bool power = retry.firePower > before.firePower;
            const int kind = speed && power ? Both : speed ? Speed : power ? Power : Nothing;
            ++_retries[kind];
            if (retry.outcome != Outcome::Unfinished) ++_finished[kind];
            if (retry.outcome == Outcome::Cleared) ++_clears[kind];
        }
}

double UpgradePayoff::rate(int bought) const {
    return _finished[bought] ? static_cast<double>(_clears[bought]) / _finished[bought]
                             : std::nan("");
}
