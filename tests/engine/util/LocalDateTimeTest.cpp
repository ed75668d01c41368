#include <gtest/gtest.h>

#include "engine/util/Clock.h"
#include "engine/util/LocalDateTime.h"

using engine::Clock;
using engine::LocalDateTime;

namespace {

TEST(LocalDateTime, TicksCountFromTheFirstOfJanuaryOfYearOne) {
    EXPECT_EQ((LocalDateTime{1, 1, 1, 0, 0, 0}.ToTicks()), 0);
    EXPECT_EQ((LocalDateTime{1970, 1, 1, 0, 0, 0}.ToTicks()), Clock::kUnixEpochTicks);
    EXPECT_EQ((LocalDateTime{2027, 1, 2, 10, 5, 0}.ToTicks()) -
                  (LocalDateTime{2027, 1, 1, 10, 0, 0}.ToTicks()),
              (86400 + 300) * Clock::kTicksPerSecond);
    // Round trips across leap days, centuries and the calendar's ends.
    for (const LocalDateTime& t :
         {LocalDateTime{2000, 2, 29, 23, 59, 59}, LocalDateTime{1900, 3, 1, 0, 0, 0},
          LocalDateTime{2028, 12, 31, 12, 30, 1}, LocalDateTime{9999, 12, 31, 23, 59, 59},
          LocalDateTime{1, 1, 1, 0, 0, 0}}) {
        EXPECT_EQ(LocalDateTime::FromTicks(t.ToTicks()).ToString(), t.ToString());
    }
    EXPECT_EQ(LocalDateTime::FromTicks(-5).ToString(), "0001-01-01 00:00:00");
    EXPECT_EQ(LocalDateTime::FromTicks(INT64_MAX).ToString(), "9999-12-31 23:59:59");
}

TEST(LocalDateTime, ParsesOnlyTimesThatExist) {
    LocalDateTime t;
    ASSERT_TRUE(LocalDateTime::Parse("2027-01-02 10:05:00", t));
    EXPECT_EQ(t.ToString(), "2027-01-02 10:05:00");
    EXPECT_TRUE(LocalDateTime::Parse("2024-02-29 00:00:00", t));
    for (const char* bad : {"2027-02-29 00:00:00", "2027-13-01 00:00:00", "2027-04-31 00:00:00",
                            "2027-01-01 23:60:00", "2027-01-01 10:00", "2027/01/01 10:00:00",
                            "+027-01-01 10:00:00", "", "2027-01-01  10:00:0"}) {
        EXPECT_FALSE(LocalDateTime::Parse(bad, t)) << bad;
    }
}

double g_seconds = 0.0;

TEST(Clock, AStartedClockRunsOnItsSourceAndNeverBackwards) {
    g_seconds = 100.0;
    const int64_t start = LocalDateTime{2027, 1, 1, 10, 0, 0}.ToTicks();
    Clock::StartAt(start, [] { return g_seconds; });
    EXPECT_EQ(Clock::LocalNowTicks(), start);
    g_seconds = 160.5;
    EXPECT_EQ(Clock::LocalNowTicks(), start + 605 * Clock::kTicksPerSecond / 10);
    g_seconds = 0.0;
    EXPECT_EQ(Clock::LocalNowTicks(), start);
    Clock::SetOverride(42);
    EXPECT_EQ(Clock::LocalNowTicks(), 42) << "a pinned clock wins";
    Clock::SetOverride(0);
    EXPECT_FALSE(Clock::overridden());
    EXPECT_GT(Clock::LocalNowTicks(), (LocalDateTime{2020, 1, 1, 0, 0, 0}.ToTicks()));
}

}  // namespace
