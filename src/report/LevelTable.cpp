/*
 * Turns the raw runs of all sessions into one row of figures per level and writes both runs and
 * rows as CSV. The constructor makes one pass over the runs, collecting counts and sample lists
 * per level, then reduces each list with Percentile. A figure without samples becomes NaN, which
 * LevelsCsv writes as an empty field. RunsCsv is static and needs no table, as it prints the runs
 * untouched.
 */
#include "report/LevelTable.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

using Run = AutoPlayReport::Run;
using Outcome = AutoPlayReport::Outcome;

namespace {

// `format` must hold exactly one conversion, for a double. The caller writes the commas, so a
// skipped value still keeps its column.
void Append(std::string& out, const char* format, double value) {
    char text[64];
    if (std::isnan(value)) return;  // an empty field: nothing to measure
    std::snprintf(text, sizeof text, format, value);
    out += text;
}

}  // namespace

// Sorts the caller's vector and picks the element at rank ceil(fraction * n), counted from 1. Four
// values at 0.5 give rank 2, index 1; five values at 0.9 give 4.5, so rank 5, index 4. The two
// clamps keep the index inside the vector for fractions at or beyond the ends of the range.
double LevelTable::Percentile(std::vector<double>& values, double fraction) {
    if (values.empty()) return std::nan("");
    std::sort(values.begin(), values.end());
    const double rank = std::ceil(fraction * static_cast<double>(values.size()));
    const size_t at = static_cast<size_t>(std::max(1.0, rank)) - 1;
    return values[std::min(at, values.size() - 1)];
}

LevelTable::LevelTable(const std::vector<SessionRuns>& sessions) {
    struct Gather {
        Row row;
        std::vector<double> attemptsToClear, clearSeconds, coins, speed, power;
    };
    // Ordered by level, so the rows come out ascending; the chart reads its first and last level
    // from the ends of that list.
    std::map<int, Gather> levels;
    for (const SessionRuns& s : sessions) {
        std::map<int, int> tries;  // this session's attempts so far at each level
        std::map<int, bool> cleared;
        for (const Run& r : s.runs) {
            Gather& g = levels[r.level];
            g.row.level = r.level;
            g.row.boss = g.row.boss || r.mode == AutoPlayReport::Mode::Boss;
            ++g.row.attempts;
            // The count goes up after the test, so a session is counted once per level, and
            // `tries` already includes this run when a clear is recorded below.
            if (tries[r.level]++ == 0) ++g.row.sessionsReached;
            g.coins.push_back(r.coinsPicked + r.coinsRewarded);
            if (r.outcome == Outcome::Lost) ++g.row.lost;
            if (r.outcome == Outcome::Unfinished) ++g.row.unfinished;
            if (r.outcome != Outcome::Cleared) continue;
            ++g.row.clears;
            g.clearSeconds.push_back(r.time);
            // Only a session's first clear of a level gives the tries, speed and power samples.
            // Lost, lost, cleared, cleared adds a single 3 to attemptsToClear but two clear times.
            if (cleared[r.level]) continue;
            cleared[r.level] = true;
            g.attemptsToClear.push_back(tries[r.level]);
            g.speed.push_back(r.fireSpeed);
            g.power.push_back(r.firePower);
        }
    }
    for (auto& [level, g] : levels) {
        Row& row = g.row;
        // Unfinished runs say nothing about winning, so they stay out of the rate: 3 clears, 1
        // lost and 2 unfinished give 0.75, not 0.5.
        const int finished = row.clears + row.lost;
        row.clearRate = finished ? static_cast<double>(row.clears) / finished : std::nan("");
        row.medianAttemptsToClear = Percentile(g.attemptsToClear, 0.5);
        row.medianClearSeconds = Percentile(g.clearSeconds, 0.5);
        row.p90ClearSeconds = Percentile(g.clearSeconds, 0.9);
        row.medianCoinsPerAttempt = Percentile(g.coins, 0.5);
        row.medianSpeedFirstClear = Percentile(g.speed, 0.5);
        row.medianPowerFirstClear = Percentile(g.power, 0.5);
        _rows.push_back(row);
    }
}

std::string LevelTable::RunsCsv(const std::vector<SessionRuns>& sessions) {
    std::string out =
        "session,seed,run,level,mode,cannon,outcome,seconds,balls_burst,coins_picked,"
        "coins_rewarded,fire_speed,fire_power,upgrades_bought,second_chance,started_at,"
        "coins_spent\n";
    char line[320];
    for (const SessionRuns& s : sessions)
        for (const Run& r : s.runs) {
            std::snprintf(
                line, sizeof line, "%d,%llu,%d,%d,%s,%d,%s,%.2f,%d,%d,%d,%d,%.2f,%d,%d,%.2f,%d\n",
                s.session, static_cast<unsigned long long>(s.seed), r.number, r.level,
                AutoPlayReport::ModeName(r.mode), r.cannon, AutoPlayReport::OutcomeName(r.outcome),
                static_cast<double>(r.time), r.ballsBurst, r.coinsPicked, r.coinsRewarded,
                r.fireSpeed, static_cast<double>(r.firePower), r.upgradesBought,
                r.secondChance ? 1 : 0, r.startedAt, r.coinsSpent);
            out += line;
        }
    return out;
}

std::string LevelTable::LevelsCsv() const {
    std::string out =
        "level,boss,attempts,clears,lost,unfinished,clear_rate,median_attempts_to_clear,"
        "median_clear_seconds,p90_clear_seconds,median_coins_per_attempt,"
        "median_fire_speed_first_clear,median_fire_power_first_clear,sessions_reached\n";
    char head[96];
    // A level lost three times and never cleared reads like `7,0,3,0,3,0,0.000,,,,12,,,1`: its
    // rate is a real zero, while the medians over clears stay empty.
    for (const Row& r : _rows) {
        std::snprintf(head, sizeof head, "%d,%d,%d,%d,%d,%d,", r.level, r.boss ? 1 : 0, r.attempts,
                      r.clears, r.lost, r.unfinished);
        out += head;
        Append(out, "%.3f", r.clearRate);
        out += ',';
        Append(out, "%.0f", r.medianAttemptsToClear);
        out += ',';
        Append(out, "%.2f", r.medianClearSeconds);
        out += ',';
        Append(out, "%.2f", r.p90ClearSeconds);
        out += ',';
        Append(out, "%.0f", r.medianCoinsPerAttempt);
        out += ',';
        Append(out, "%.0f", r.medianSpeedFirstClear);
        out += ',';
        Append(out, "%.2f", r.medianPowerFirstClear);
        std::snprintf(head, sizeof head, ",%d\n", r.sessionsReached);
        out += head;
    }
    return out;
}
