// The balance report's arithmetic on small fixtures: the worker lines, the table per level,
// the economy over play time, the retry grouping, the report flags and the atomic files.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "report/AtomicFiles.h"
#include "report/BalanceReport.h"
#include "report/HeldStopSignals.h"
#include "report/LevelTable.h"
#include "report/PlayTimeSeries.h"
#include "report/SessionRuns.h"
#include "report/UpgradePayoff.h"

using BotRun = AutoPlayReport::Run;
using Outcome = AutoPlayReport::Outcome;

namespace {

// The run time follows from the number, 10 s plus one per run, so that expected times can be
// worked out by hand: run 4 lasts 14 s. Levels divisible by 5 become boss runs. Fields not set
// here keep their defaults until a test fills them in.
BotRun MakeRun(int number, int level, Outcome outcome, int speed, float power, double startedAt,
               int coins = 10) {
    BotRun r;
    r.number = number;
    r.level = level;
    r.outcome = outcome;
    r.fireSpeed = speed;
    r.firePower = power;
    r.startedAt = startedAt;
    r.coinsPicked = coins;
    r.time = 10.f + static_cast<float>(number);
    r.mode = level % 5 == 0 ? AutoPlayReport::Mode::Boss : AutoPlayReport::Mode::Normal;
    return r;
}

// Two sessions: the first clears 1, loses 2 twice (buying speed, then power) and clears it;
// the second clears 1 and 2 at once and is cut off on 3.
std::vector<SessionRuns> Fixture() {
    // Session 1 with seed 5; RunsCsv prints the two in this order at the start of each row.
    SessionRuns a{1, 5, {}};
    a.runs = {MakeRun(1, 1, Outcome::Cleared, 5, 1.f, 0.0, 50),
              MakeRun(2, 2, Outcome::Lost, 5, 1.f, 20.0, 30),
              MakeRun(3, 2, Outcome::Lost, 6, 1.f, 40.0, 30),
              MakeRun(4, 2, Outcome::Cleared, 6, 1.1f, 60.0, 70)};
    // The spending sits on the run that starts after the purchase, the one where power has risen
    // from 1 to 1.1.
    a.runs[3].coinsSpent = 40;
    SessionRuns b{2, 6, {}};
    b.runs = {MakeRun(1, 1, Outcome::Cleared, 5, 1.f, 0.0, 60),
              MakeRun(2, 2, Outcome::Cleared, 7, 1.f, 25.0, 80),
              MakeRun(3, 3, Outcome::Unfinished, 7, 1.f, 50.0, 0)};
    return {a, b};
}

}  // namespace

TEST(SessionRuns, LinesComeBackAsTheyWent) {
    // Values such as 4.9f and 1234.5678901 have no short exact decimal form, so a line format with
    // too few digits would fail the exact comparisons below.
    BotRun r = MakeRun(12, 31, Outcome::Lost, 44, 4.9f, 1234.5678901);
    r.cannon = 3;
    r.secondChance = true;
    r.coinsRewarded = 72;
    r.upgradesBought = 80;
    r.coinsSpent = 18573;
    r.mode = AutoPlayReport::Mode::Survival;
    std::string text;
    char line[256];
    // Two different runs go into one text, which shows that the parser keeps their order and that
    // fields set on the first do not leak into the second.
    for (const BotRun& run : {r, MakeRun(1, 1, Outcome::Unfinished, 5, 1.f, 0.0)}) {
        ASSERT_GT(SessionRuns::FormatLine(run, line, sizeof line), 0);
        text += line;
    }
    std::vector<BotRun> back;
    std::string why;
    ASSERT_TRUE(SessionRuns::Parse(text, back, why)) << why;
    ASSERT_EQ(back.size(), 2u);
    const BotRun& b = back[0];
    EXPECT_EQ(b.number, 12);
    EXPECT_EQ(b.level, 31);
    EXPECT_EQ(b.outcome, Outcome::Lost);
    EXPECT_EQ(b.mode, AutoPlayReport::Mode::Survival);
    EXPECT_EQ(b.cannon, 3);
    // EXPECT_EQ rather than EXPECT_FLOAT_EQ, which would let a difference in the last few bits
    // pass.
    EXPECT_EQ(b.firePower, r.firePower);  // every bit
    EXPECT_EQ(b.time, r.time);
    EXPECT_EQ(b.startedAt, r.startedAt);
    EXPECT_TRUE(b.secondChance);
    EXPECT_EQ(b.coinsSpent, 18573);
    EXPECT_EQ(back[1].outcome, Outcome::Unfinished);
}

TEST(SessionRuns, BadOutputIsRefusedWithTheLine) {
    char good[256];
    // A complete line with its newline, from which the broken ones are cut. Each case damages one
    // thing, so a refusal can be traced to that.
    SessionRuns::FormatLine(MakeRun(1, 1, Outcome::Cleared, 5, 1.f, 0.0), good, sizeof good);
    const std::string g = good;
    const std::string cases[] = {
        g.substr(0, g.size() - 1),            // cut off before its newline
        "run\t1\n",                           // too few fields
        g.substr(0, g.size() - 1) + "\t9\n",  // one too many
        "run\t" + g.substr(3),                // a field too many after the tag
        g.substr(0, 6) + "x" + g.substr(7),   // a letter in a number
    };
    for (const std::string& text : cases) {
        std::vector<BotRun> runs;
        std::string why;
        EXPECT_FALSE(SessionRuns::Parse(g + text, runs, why)) << text;
        EXPECT_NE(why.find("line 2"), std::string::npos) << why;
    }
    std::vector<BotRun> runs;
    std::string why;
    EXPECT_TRUE(SessionRuns::Parse("", runs, why));  // a session too short for a run
    EXPECT_TRUE(runs.empty());
    // Other output of the program is passed over.
    ASSERT_TRUE(SessionRuns::Parse("seed 3\n" + g + "running\n", runs, why)) << why;
    // "running" starts with the same letters as the tag but has no tab after them, so matching on
    // "run" alone would wrongly treat it as a broken run line.
    EXPECT_EQ(runs.size(), 1u);
}

TEST(LevelTable, CountsPerLevelAndFirstClears) {
    const LevelTable table(Fixture());
    ASSERT_EQ(table.rows().size(), 3u);
    // Rows are in level order, so index 1 is level 2. Its four attempts are three from session one
    // (lost, lost, cleared) and one from session two (cleared), which gives a rate of 2 / 4.
    const LevelTable::Row& two = table.rows()[1];
    EXPECT_EQ(two.level, 2);
    EXPECT_EQ(two.attempts, 4);
    EXPECT_EQ(two.clears, 2);
    EXPECT_EQ(two.lost, 2);
    EXPECT_DOUBLE_EQ(two.clearRate, 0.5);
    EXPECT_EQ(two.sessionsReached, 2);
    // Session one took three attempts, session two one: the nearest-rank median is 1.
    EXPECT_DOUBLE_EQ(two.medianAttemptsToClear, 1.0);
    // First clears at speed 6 and 7: nearest rank takes the lower.
    EXPECT_DOUBLE_EQ(two.medianSpeedFirstClear, 6.0);
    // The level's two clears took 14 s (run 4 of session one) and 12 s (run 2 of session two). The
    // nearest rank for 0.9 of two values is the second, so the slower one is expected.
    EXPECT_DOUBLE_EQ(two.p90ClearSeconds, 14.0);

    const LevelTable::Row& three = table.rows()[2];
    EXPECT_EQ(three.unfinished, 1);
    // The level's one run was cut off, which counts neither as a clear nor as a loss. With nothing
    // decided the rate is NaN; a 0 would read as a level that nobody can clear.
    EXPECT_TRUE(std::isnan(three.clearRate));
    const std::string csv = table.LevelsCsv();
    // The unmeasured fields are empty, not "nan".
    EXPECT_NE(csv.find("\n3,0,1,0,0,1,,,,,0,,,1\n"), std::string::npos) << csv;
    EXPECT_EQ(csv.find("nan"), std::string::npos);
}

TEST(LevelTable, NearestRankPercentiles) {
    // The rank is fraction times count, rounded up, in the sorted values. For 11 values, 0.9 x 11
    // = 9.9 gives the 10th, while for 10 values it is exactly the 9th. An even count takes the
    // lower middle value, not an average: 4, 1, 3, 2 gives 2. Some inputs are unsorted on purpose.
    struct Case {
        std::vector<double> values;
        double fraction, expected;
    } cases[] = {{{3, 1, 2}, 0.5, 2},
                 {{4, 1, 3, 2}, 0.5, 2},
                 {{5}, 0.9, 5},
                 {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 0.9, 9},
                 {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, 0.9, 10}};
    for (Case& c : cases)
        EXPECT_DOUBLE_EQ(LevelTable::Percentile(c.values, c.fraction), c.expected);
    // No values means no percentile: the result is NaN, which needs isnan because NaN is not equal
    // even to itself.
    std::vector<double> none;
    EXPECT_TRUE(std::isnan(LevelTable::Percentile(none, 0.5)));
}

TEST(LevelTable, RunsCsvHasARowPerRunInSessionOrder) {
    const std::string csv = LevelTable::RunsCsv(Fixture());
    std::istringstream lines(csv);
    std::string line;
    std::getline(lines, line);
    // rfind with position 0 can match at the start only, so this tests that the header begins with
    // these columns and leaves the rest open.
    EXPECT_EQ(line.rfind("session,seed,run,level,mode,cannon,outcome,", 0), 0u);
    int rows = 0;
    while (std::getline(lines, line)) {
        ++rows;
        // Sixteen commas make 17 columns. An unfinished run must have as many as a cleared one, or
        // the later columns would shift.
        EXPECT_EQ(std::count(line.begin(), line.end(), ','), 16) << line;
    }
    EXPECT_EQ(rows, 7);
    // The leading newline ties the match to the start of a row. This is run 4 of session one:
    // 14.00 is 10 + 4 seconds, 70 the coins picked, 60.00 the start and 40 the coins spent before
    // it.
    EXPECT_NE(csv.find("\n1,5,4,2,normal,0,cleared,14.00,0,70,0,6,1.10,0,0,60.00,40\n"),
              std::string::npos)
        << csv;
    EXPECT_NE(csv.find("\n2,6,3,3,normal,0,unfinished,"), std::string::npos);
}

TEST(PlayTimeSeries, EachSessionHoldsItsLatestRun) {
    // Three steps over 60 s give four points, since both ends are included. Each point averages
    // the two sessions, taking for each the run that had started by then.
    const PlayTimeSeries series(Fixture(), 60.0, 3);  // at 0, 20, 40 and 60 s
    const auto& p = series.points();
    ASSERT_EQ(p.size(), 4u);
    EXPECT_DOUBLE_EQ(p[0].earned, 0.0);
    EXPECT_DOUBLE_EQ(p[0].fireSpeed, 5.0);
    // At 20 s: session one is in run 2 (50 earned before), session two still in run 1.
    EXPECT_DOUBLE_EQ(p[1].earned, 25.0);
    // At 60 s: one has earned 50 + 30 + 30, two 60 + 80; one spent 40.
    EXPECT_DOUBLE_EQ(p[3].earned, (110.0 + 140.0) / 2);
    // Earnings count the runs before the current one, but spending includes the current run's own.
    // Run 4 starts at exactly 60 s, so its 40 coins are in, giving (40 + 0) / 2, while the 70 it
    // picks up are not yet earned.
    EXPECT_DOUBLE_EQ(p[3].spent, 20.0);
    EXPECT_DOUBLE_EQ(p[3].fireSpeed, 6.5);
    // 1.1f is not exactly 1.1 once widened to double, so the mean of 1.1 and 1 is compared with a
    // tolerance.
    EXPECT_NEAR(p[3].firePower, 1.05, 1e-6);
}

TEST(UpgradePayoff, RetriesAreGroupedByWhatWasBought) {
    // A retry is a run on the level just lost, compared with that lost run. Run 3 follows run 2
    // with speed up from 5 to 6 and loses; run 4 follows run 3 with power up and clears. Session
    // two loses nothing and so adds no retry.
    const UpgradePayoff payoff(Fixture());
    EXPECT_EQ(payoff.retries(UpgradePayoff::Speed), 1);
    EXPECT_EQ(payoff.clears(UpgradePayoff::Speed), 0);
    EXPECT_EQ(payoff.retries(UpgradePayoff::Power), 1);
    EXPECT_DOUBLE_EQ(payoff.rate(UpgradePayoff::Power), 1.0);
    EXPECT_EQ(payoff.retries(UpgradePayoff::Nothing), 0);
    // No retry had both upgrades, so there is nothing to divide by and the rate is NaN, not 0.
    EXPECT_TRUE(std::isnan(payoff.rate(UpgradePayoff::Both)));
}

TEST(ReportFlags, ValuesAreCheckedBeforeAnythingRuns) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "the web build has no balance report";
#endif
    using Args = std::vector<std::string>;
    // The error is a part of the message, usually the flag at fault, so the wording around it may
    // change. For the seed base, 18446744073709551614 is two below 2^64: two sessions use it and
    // the highest 64-bit value, and a third would wrap round to 0.
    struct Case {
        Args args;
        const char* error;  // null: accepted
    } cases[] = {
#ifndef __EMSCRIPTEN__
        {{"--report", "d", "--sessions", "3", "--jobs", "2", "--seed-base", "9"}, nullptr},
        {{"--report", "d", "--sessions", "10000"}, nullptr},
        {{"--report", "d", "--sessions", "2", "--seed-base", "18446744073709551614"}, nullptr},
        {{"--report", "d", "--sessions", "3", "--seed-base", "18446744073709551614"},
         "--seed-base"},
        {{"--report", "d", "--autoplay"}, "--autoplay"},
        {{"--report", "d", "--screenshot", "x.png"}, "--screenshot"},
#else
        {{"--report", "d"}, "not available in the web build"},
#endif
        {{"--report", "d", "--sessions", "0"}, "--sessions"},
        {{"--report", "d", "--sessions", "10001"}, "--sessions"},
        {{"--report", "d", "--jobs", "0"}, "--jobs"},
        {{"--report", "d", "--jobs", "-1"}, "--jobs"},
        {{"--report", "--sessions", "2"}, "--report needs a folder"},
        {{"--report"}, "--report needs a value"},
    };
    for (const Case& c : cases) {
        const CommandLine line = CommandLine::Parse(c.args);
        // The arguments are joined into one string because the cases have no names; a failure then
        // shows which command line it was.
        std::string shown;
        for (const std::string& a : c.args) shown += a + " ";
        if (!c.error) {
            EXPECT_EQ(line.Result, CommandLine::Outcome::Run) << shown << line.Error;
            continue;
        }
        EXPECT_EQ(line.Result, CommandLine::Outcome::Error) << shown;
        EXPECT_NE(line.Error.find(c.error), std::string::npos) << shown << line.Error;
    }
#ifndef __EMSCRIPTEN__
    const CommandLine defaults = CommandLine::Parse(std::vector<std::string>{"--report", "d"});
    EXPECT_EQ(defaults.ReportSessions, 16u);
    EXPECT_EQ(defaults.ReportSeedBase, 1u);
    // The flag itself refuses 0, so a 0 here tells that no job count was given.
    EXPECT_EQ(defaults.ReportJobs, 0);
    EXPECT_DOUBLE_EQ(defaults.Options.seconds, CommandLine::REPORT_SECONDS);
#endif
}

TEST(AtomicFiles, OnlyWholeFilesGetTheirName) {
    // mkdtemp writes the folder's real name over the X's, so this has to be a writable array and
    // not a pointer to a literal.
    char folder[] = "/tmp/kestrony-atomic-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string final = std::string(folder) + "/runs.csv";
    std::string why;
    {
        // The inner scope matters: the writer's destructor has to run before the checks below, as
        // that is what removes a temporary that was not committed.
        AtomicFiles files;
        ASSERT_TRUE(files.WriteText(final, "a,b\n1,2\n", why)) << why;
        // Begun and never committed: the old file stays, the temporary goes with the writer.
        const std::string temp = files.Begin(final);
        std::ofstream(temp) << "half";
        EXPECT_NE(temp, final);
    }
    std::ifstream in(final);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "a,b\n1,2\n");
    AtomicFiles files;
    // A folder that does not exist makes the write fail with a reason, and the writer does not
    // create the folder.
    EXPECT_FALSE(files.WriteText(std::string(folder) + "/missing/x.csv", "x", why));
    EXPECT_FALSE(why.empty());
    EXPECT_EQ(std::remove(final.c_str()), 0);
    // rmdir refuses a folder that is not empty, so its success proves that both the abandoned
    // temporary and the failed write left nothing behind.
    EXPECT_EQ(rmdir(folder), 0) << "something was left in the folder";
}

#ifndef __EMSCRIPTEN__
// A stop signal that comes while the report's files are written (held back until they are)
// leaves none of them under its name, whichever signal it is and whenever it came; an older
// report in the folder stays as it was. Without one, all four are written.
TEST(BalanceReportWrite, AStopSignalWhileWritingLeavesNoFile) {
    const std::vector<SessionRuns> sessions = Fixture();
    const LevelTable levels(sessions);
    const engine::Image chart(4, 3, 0xFF336699u);
    struct Case {
        // 0 stands for no signal, the case where all four files must appear.
        int signal;
        bool beforeWriting;  // else while the last file is made
        bool olderReport;
    };
    const Case cases[] = {{0, false, false},
                          {SIGHUP, true, false},
                          {SIGINT, false, false},
                          {SIGTERM, false, true},
                          {SIGHUP, false, true}};
    for (const Case& c : cases) {
        // Declared inside the loop, since mkdtemp needs fresh X's for each case and every case
        // must start with an empty folder.
        char folder[] = "/tmp/kestrony-report-XXXXXX";
        ASSERT_NE(mkdtemp(folder), nullptr);
        const std::string dir = folder;
        const std::string older = dir + "/report.md";
        if (c.olderReport) std::ofstream(older) << "older";
        int code = -1;
        {
            // Must exist before any raise: without the hold, the default action of these signals
            // would end the test process.
            HeldStopSignals held;
            if (c.beforeWriting) {
                ASSERT_EQ(std::raise(c.signal), 0);
            }
            code = BalanceReport::Write(
                dir, chart, sessions, levels,
                [&] {
                    // Write calls this for the text of report.md, the last file, so the signal
                    // comes when the other three have been made. They must still not show up under
                    // their names.
                    if (c.signal && !c.beforeWriting) std::raise(c.signal);
                    return std::string("# report\n");
                },
                held);
            // Checked while the hold still exists. Take gives 0 once no signal is waiting, so
            // Write has to have consumed the one raised.
            EXPECT_EQ(held.Take(), 0) << "the signal is taken by the writer";
        }
        std::vector<std::string> left;
        for (const char* name : {"report.png", "runs.csv", "levels.csv", "report.md"}) {
            std::ifstream in(dir + "/" + name);
            if (in) left.emplace_back(name);
        }
        const std::string what = "signal " + std::to_string(c.signal);
        if (c.signal == 0) {
            EXPECT_EQ(code, 0);
            EXPECT_EQ(left.size(), 4u) << what;
        } else {
            // The shell's convention for a process ended by a signal: SIGHUP (1) gives 129, SIGINT
            // (2) 130 and SIGTERM (15) 143.
            EXPECT_EQ(code, 128 + c.signal) << what;
            EXPECT_EQ(left, c.olderReport ? std::vector<std::string>{"report.md"}
                                          : std::vector<std::string>{})
                << what;
        }
        // Finding report.md in the folder is not enough, as a new one has the same name; its
        // content shows that the older one was not replaced.
        if (c.olderReport && c.signal) {
            std::ifstream in(older);
            std::string text((std::istreambuf_iterator<char>(in)),
                             std::istreambuf_iterator<char>());
            EXPECT_EQ(text, "older") << what;
        }
        // The named files are removed first, so that anything still blocking rmdir is a temporary
        // under some other name.
        for (const std::string& name : left) std::remove((dir + "/" + name).c_str());
        EXPECT_EQ(rmdir(folder), 0) << what << ": a temporary was left in the folder";
    }
}
#endif
