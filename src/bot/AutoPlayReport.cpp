#include "bot/AutoPlayReport.h"

#include <cmath>

const char* AutoPlayReport::OutcomeName(Outcome outcome) {
    switch (outcome) {
        case Outcome::Cleared:
            return "cleared";
        case Outcome::Lost:
            return "lost";
        case Outcome::Unfinished:
            break;
    }
    return "unfinished";
}

const char* AutoPlayReport::ModeName(Mode mode) {
    switch (mode) {
        case Mode::Boss:
            return "boss";
        case Mode::Survival:
            return "survival";
        case Mode::Normal:
            break;
    }
    return "normal";
}

int AutoPlayReport::cleared() const {
    int n = 0;
    for (const Run& r : _runs) n += r.outcome == Outcome::Cleared;
    return n;
}

int AutoPlayReport::lost() const {
    int n = 0;
    for (const Run& r : _runs) n += r.outcome == Outcome::Lost;
    return n;
}

int AutoPlayReport::FormatRun(const Run& run, char* buffer, size_t size) {
    // "survival", "level 12" or "level 15 (boss)"; then the cannon and what the run did.
    char what[48];
    const bool survival = run.mode == Mode::Survival;
    if (survival)
        std::snprintf(what, sizeof what, "survival");
    else
        std::snprintf(what, sizeof what, "level %d%s", run.level,
                      run.mode == Mode::Boss ? " (boss)" : "");
    char score[32] = "";
    if (survival) std::snprintf(score, sizeof score, ", score %d", run.score);
    return std::snprintf(buffer, size,
                         "run %d: %s with cannon %d %s in %.1f s%s, %d balls burst, %d coins "
                         "picked up, %d coins rewarded%s\n",
                         run.number, what, run.cannon, OutcomeName(run.outcome),
                         static_cast<double>(run.time), score, run.ballsBurst, run.coinsPicked,
                         run.coinsRewarded, run.secondChance ? " (second chance taken)" : "");
}

int AutoPlayReport::FormatTotals(const Totals& t, char* buffer, size_t size) const {
    int balls = 0, picked = 0, rewarded = 0;
    double played = 0.0;
    for (const Run& r : _runs) {
        balls += r.ballsBurst;
        picked += r.coinsPicked;
        rewarded += r.coinsRewarded;
        played += static_cast<double>(r.time);
    }
    const int earned = t.coinsEnd - t.coinsStart + t.coinsSpent;
    const long power = std::lround(static_cast<double>(t.firePower) * 100.0);
    return std::snprintf(
        buffer, size,
        "total: %d runs (%d cleared, %d lost) in %.0f s, %.0f s played, %d balls burst, "
        "%d coins picked up, %d rewarded; level reached %d; coins earned %d, spent %d, "
        "left %d; speed %d bps (%d bought), power %ld%% (%d bought); cannon %d (%d bought); "
        "videos %d shown, %d rewards paid\n",
        static_cast<int>(_runs.size()), cleared(), lost(), t.seconds, played, balls, picked,
        rewarded, t.levelReached, earned, t.coinsSpent, t.coinsEnd, t.fireSpeed, t.speedBought,
        power, t.powerBought, t.cannon, t.cannonsBought, t.videosShown, t.rewardsPaid);
}

void AutoPlayReport::Write(const char* line, int length, size_t size) {
    if (length <= 0) return;
    if (static_cast<size_t>(length) >= size) length = static_cast<int>(size) - 1;
    if (_out) {
        std::fputs(line, _out);
        std::fflush(_out);
    }
    _text.insert(_text.end(), line, line + length);
}

void AutoPlayReport::AddNote(const char* note) {
    char line[256];
    Write(line, std::snprintf(line, sizeof line, "%s\n", note), sizeof line);
}

void AutoPlayReport::AddRun(const Run& run) {
    _runs.push_back(run);
    char line[256];
    Write(line, FormatRun(run, line, sizeof line), sizeof line);
}

void AutoPlayReport::Finish(const Totals& totals) {
    _totals = totals;
    char line[512];
    Write(line, FormatTotals(totals, line, sizeof line), sizeof line);
}
