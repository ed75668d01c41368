/*
 * Builds the Markdown report as one string, from the headline down to the table per level.
 * Markdown first walks the runs for totals, levels reached and upgrades, then reads the finished
 * figures from the level table, the time series and the retry statistics. Formatted lines go
 * through Add, while fixed text is appended directly. Percent and Figure turn values into text and
 * show NaN as a dash, so a missing figure never looks like a zero.
 */
#include "report/ReportSummary.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>

using Outcome = AutoPlayReport::Outcome;

namespace {

// The attribute lets the compiler check the arguments against the format, as it does for printf.
void Add(std::string& out, const char* format, ...) __attribute__((format(printf, 2, 3)));
// Appends one formatted piece, cut at 1023 bytes, so long text has to be split over several calls
// or appended directly. A literal percent sign must be doubled here, but not in text added with
// +=.
void Add(std::string& out, const char* format, ...) {
    char line[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    out += line;
}

std::string Percent(double rate) {
    if (std::isnan(rate)) return "–";
    char text[16];
    std::snprintf(text, sizeof text, "%.0f %%", rate * 100.0);
    return text;
}

// `format` must take exactly one double; it may carry a unit, as in "%.0f %%".
std::string Figure(double v, const char* format) {
    if (std::isnan(v)) return "–";
    char text[32];
    std::snprintf(text, sizeof text, format, v);
    return text;
}

// The first level, from the start, whose clear rate is below `limit` (0: none).
int FirstBelow(const LevelTable& levels, double limit) {
    // Rows ascend by level, so the first hit is the lowest such level. Levels without a finished
    // attempt are passed over.
    for (const LevelTable::Row& r : levels.rows())
        if (!std::isnan(r.clearRate) && r.clearRate < limit) return r.level;
    return 0;
}

}  // namespace

std::string ReportSummary::Title(const Setup& s) {
    char text[160];
    // The seed range includes both ends: 200 sessions from seed 1 read 1-200.
    std::snprintf(
        text, sizeof text, "Kestrony balance: %d bot sessions of %.0f s (seeds %llu-%llu)",
        s.sessions, s.seconds, static_cast<unsigned long long>(s.seedBase),
        static_cast<unsigned long long>(s.seedBase + static_cast<uint64_t>(s.sessions) - 1));
    return text;
}

std::string ReportSummary::Markdown(const Setup& setup, const std::vector<SessionRuns>& sessions,
                                    const LevelTable& levels, const PlayTimeSeries& time,
                                    const UpgradePayoff& payoff) {
    int runs = 0, cleared = 0, lost = 0, unfinished = 0, speedBought = 0, powerBought = 0;
    std::vector<double> reached;
    for (const SessionRuns& s : sessions) {
        // A session without runs counts as having reached level 1.
        int top = 1;
        for (size_t i = 0; i < s.runs.size(); ++i) {
            const AutoPlayReport::Run& r = s.runs[i];
            ++runs;
            cleared += r.outcome == Outcome::Cleared;
            lost += r.outcome == Outcome::Lost;
            unfinished += r.outcome == Outcome::Unfinished;
            // Clearing a level means the next one was reached: a session that clears 7 and loses 8
            // reached 8, and one that ends by clearing 8 reached 9.
            top = std::max(top, r.outcome == Outcome::Cleared ? r.level + 1 : r.level);
            // Upgrades are inferred from the cannon being stronger than in the run before, so the
            // first run of a session has nothing to compare with. A rise counts once per gap
            // between runs, whatever its size.
            if (i > 0) {
                speedBought += r.fireSpeed > s.runs[i - 1].fireSpeed;
                powerBought += r.firePower > s.runs[i - 1].firePower;
            }
        }
        reached.push_back(top);
    }
    // Percentile sorts this vector in place, and the lowest and highest below are simply its ends.
    // They must therefore be read after that call.
    std::vector<double> sorted = reached;
    const double medianReached = LevelTable::Percentile(sorted, 0.5);
    const double lowest = sorted.empty() ? 0 : sorted.front();
    const double highest = sorted.empty() ? 0 : sorted.back();

    std::string out = "# " + Title(setup) + "\n\n";
    // The seconds are printed with 17 significant digits, enough to read back as the identical
    // double, so the quoted command repeats the same sessions. A plain 600 still prints as 600.
    Add(out,
        "Made by `kestrony --report DIR --sessions %d --seconds %.17g --seed-base %llu`: the "
        "headless bot plays each session from a new record (it buys the cheaper upgrade it can "
        "afford between runs and takes every reward video). The same arguments give the same "
        "files whatever `--jobs` is. `runs.csv` has a row per run, `levels.csv` a row per "
        "level.\n\n",
        setup.sessions, setup.seconds, static_cast<unsigned long long>(setup.seedBase));

    out += "## Headline\n\n";
    Add(out, "- **%d runs**: %d cleared, %d lost, %d cut off by the end of a session.\n", runs,
        cleared, lost, unfinished);
    Add(out, "- **Level reached** after %.0f s: median %.0f (lowest %.0f, highest %.0f).\n",
        setup.seconds, medianReached, lowest, highest);
    // A rate below 25 % is also below 50 %, so `quarter` is set only when `half` is, and never
    // names an earlier level.
    const int half = FirstBelow(levels, 0.5), quarter = FirstBelow(levels, 0.25);
    if (half)
        Add(out, "- **The clear rate first falls below 50 %% at level %d**%s.\n", half,
            quarter ? ("; below 25 % at level " + std::to_string(quarter)).c_str() : "");
    else
        out += "- The clear rate stays at 50 % or above on every level played.\n";
    int bossAttempts = 0, bossClears = 0, normalAttempts = 0, normalClears = 0;
    std::string bossLevels;
    for (const LevelTable::Row& r : levels.rows()) {
        // Attempts are pooled over levels rather than averaging the rates: 9 of 10 on one boss
        // level and 1 of 30 on another give 10 of 40, so 25 %. Unfinished runs are left out, as in
        // the clear rate of each row.
        const int finished = r.clears + r.lost;
        (r.boss ? bossAttempts : normalAttempts) += finished;
        (r.boss ? bossClears : normalClears) += r.clears;
        if (r.boss) bossLevels += (bossLevels.empty() ? "" : ", ") + std::to_string(r.level);
    }
    if (!bossLevels.empty())
        Add(out,
            "- **Boss levels** (%s): %s of their attempts cleared, against %s on the other "
            "levels.\n",
            bossLevels.c_str(),
            Percent(bossAttempts ? static_cast<double>(bossClears) / bossAttempts : std::nan(""))
                .c_str(),
            Percent(normalAttempts ? static_cast<double>(normalClears) / normalAttempts
                                   : std::nan(""))
                .c_str());
    // The last point leaves out the coins of each session's latest run, which is why the sentence
    // speaks of the start of that run.
    if (!time.points().empty()) {
        const PlayTimeSeries::Point& end = time.points().back();
        Add(out,
            "- **Economy** (mean per session): %.0f coins earned and %.0f spent by the start of "
            "the last run; fire speed %.1f bullets/s and fire power %.0f %% by then; %d speed "
            "and %d power upgrades bought over all sessions.\n",
            end.earned, end.spent, end.fireSpeed, end.firePower * 100.0, speedBought, powerBought);
    }
    out +=
        "\n**Retrying a level just lost**, by what was bought in between (does an upgrade pay "
        "off where it is needed?):\n\n";
    out += "| bought before the retry | retries | cleared |\n|---|---:|---:|\n";
    for (int k = 0; k < UpgradePayoff::Kinds; ++k)
        Add(out, "| %s | %d | %s |\n", UpgradePayoff::Name(k), payoff.retries(k),
            Percent(payoff.rate(k)).c_str());

    // A relative link, so the picture has to lie beside the Markdown file under this name.
    out += "\n![The balance charts](report.png)\n\n";
    out += "## How to read the chart\n\n";
    // Describes the colours, dots and axes that ReportChart draws, so the two have to change
    // together.
    out +=
        "- *Clear rate per level*: cleared attempts among the finished attempts of each level; "
        "red bars (and dots under the axis) are boss levels. A falling staircase is the "
        "difficulty curve; a bar far below its neighbours is a wall.\n"
        "- *Median attempts to clear*: over the sessions that cleared the level, how many tries "
        "it took. Rising bars mean the player grinds for coins before moving on.\n"
        "- *Coins earned and spent*: the bot spends what it earns on upgrades, so the gap "
        "between the lines is the coins it could not yet use.\n"
        "- *Fire speed and fire power*: what the cannon had at each moment (power on the right "
        "axis, 100 % = the starting damage).\n\n";

    out += "## Per level\n\n";
    out +=
        "| level | boss | attempts | clears | clear rate | median attempts | median / 90th % "
        "time to clear (s) | median coins per attempt | speed / power at first clear | "
        "sessions reached |\n";
    // Header, alignment row and data rows must keep the same ten columns.
    out += "|---:|:---:|---:|---:|---:|---:|---:|---:|---:|---:|\n";
    // NaN times 100 is still NaN, so a level that was never cleared shows dashes for its power as
    // well as for its times and speed.
    for (const LevelTable::Row& r : levels.rows())
        Add(out, "| %d | %s | %d | %d | %s | %s | %s / %s | %s | %s / %s | %d |\n", r.level,
            r.boss ? "B" : "", r.attempts, r.clears, Percent(r.clearRate).c_str(),
            Figure(r.medianAttemptsToClear, "%.0f").c_str(),
            Figure(r.medianClearSeconds, "%.1f").c_str(), Figure(r.p90ClearSeconds, "%.1f").c_str(),
            Figure(r.medianCoinsPerAttempt, "%.0f").c_str(),
            Figure(r.medianSpeedFirstClear, "%.0f").c_str(),
            Figure(r.medianPowerFirstClear * 100.0, "%.0f %%").c_str(), r.sessionsReached);
    return out;
}
