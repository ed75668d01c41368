#include <gtest/gtest.h>

#include <limits>

#include "data/FormatUtil.h"

namespace {

struct MoneyCase {
    int64_t input;
    const char* money;
    const char* detail;
    const char* highScore;
};

const MoneyCase kMoneyCases[] = {
    {0, "0", "0", "0"},
    {999, "999", "999", "999"},
    {1000, "1K", "1,000", "1,000"},
    {1099, "1K", "1,099", "1,099"},
    {1100, "1.1K", "1,100", "1,100"},
    {1999, "1.9K", "1,999", "1,999"},
    {9999, "9.9K", "9,999", "9,999"},
    {10000, "10K", "10,000", "10K"},
    {12345, "12.3K", "12,345", "12.3K"},
    {999999, "999.9K", "999,999", "999.9K"},
    {1000000, "1M", "1,000,000", "1M"},
    {1500000, "1.5M", "1,500,000", "1.5M"},
    {123456789, "123.4M", "123,456,789", "123.4M"},
    {999999999, "1B", "999,999,999", "1B"},
    {2147483647, "2.1B", "2,147,483,647", "2.1B"},
    {1000000000000, "1000B", "1,000,000,000,000", "1000B"},
    {1234567890123, "1.2T", "1,234,567,890,123", "1.2T"},
    {-5, "-5", "0", "0"},
    // The "T" bound looks at the single-precision amount: 10^12 + 20000 still rounds
    // to the float below 10^12, 10^12 + 30000 to the one above.
    {1000000020000, "1000B", "1,000,000,020,000", "1000B"},
    {1000000030000, "1T", "1,000,000,030,000", "1T"},
    {std::numeric_limits<int64_t>::max(), "9223372T", "9,223,372,036,854,775,807", "9223372T"},
};

TEST(FormatUtil, MoneyFormatsMatchTheTable) {
    for (const MoneyCase& c : kMoneyCases) {
        EXPECT_EQ(FormatUtil::FormatMoney(c.input), c.money) << c.input;
        EXPECT_EQ(FormatUtil::FormatMoneyDetail(c.input), c.detail) << c.input;
        EXPECT_EQ(FormatUtil::FormatHighScore(c.input), c.highScore) << c.input;
    }
}

TEST(FormatUtil, WriteMoneyFillsTheBufferLikeFormatMoney) {
    char buffer[FormatUtil::kMaxChars];
    for (const MoneyCase& c : kMoneyCases) {
        EXPECT_EQ(std::string(buffer, FormatUtil::WriteMoney(c.input, buffer)), c.money);
        EXPECT_EQ(std::string(buffer, FormatUtil::WriteMoneyDetail(c.input, buffer)), c.detail);
    }
    // The widest inputs still fit.
    EXPECT_LT(FormatUtil::WriteMoney(std::numeric_limits<int64_t>::min(), buffer),
              FormatUtil::kMaxChars);
}

struct TimeCase {
    int64_t seconds;
    const char* time;
    const char* leagues;
};

const TimeCase kTimeCases[] = {
    {0, "00:00", "0 SECOND"},      {5, "00:05", "5 SECOND"},    {65, "01:05", "1 MINUTE"},
    {3599, "59:59", "59 MINUTE"},  {3600, "01H 00M", "01H 0M"}, {3725, "01H 02M", "01H 2M"},
    {86399, "23H 59M", "23H 59M"}, {86400, "1D 0H", "1D 0H"},   {200000, "2D 7H", "2D 7H"},
};

TEST(FormatUtil, TimeFormatsMatchTheTable) {
    for (const TimeCase& c : kTimeCases) {
        EXPECT_EQ(FormatUtil::FormatTime(c.seconds), c.time) << c.seconds;
        EXPECT_EQ(FormatUtil::FormatTimeLeagues(c.seconds), c.leagues) << c.seconds;
    }
}

TEST(FormatUtil, Floor2CutsTowardMinusInfinity) {
    EXPECT_EQ(FormatUtil::Floor2(1.99f), 1.9f);
    EXPECT_EQ(FormatUtil::Floor2(-1.01f), -1.1f);
    EXPECT_EQ(FormatUtil::Floor2(3.0f), 3.0f);
}

}  // namespace
