/*
 * Maps a score to its band twice, in C++ and as SQL text; the two must agree, since stored bands
 * are filled by the SQL.
 */
#include "server/ScoreBands.h"

namespace {

constexpr std::int64_t kExact = 1000;  // below it every value is a band of its own

int Digits(std::int64_t value) {
    int digits = 1;
    for (; value >= 10; value /= 10) ++digits;
    return digits;
}

std::int64_t PowerOfTen(int exponent) {
    std::int64_t power = 1;
    while (exponent-- > 0) power *= 10;
    return power;
}

}  // namespace

std::int64_t ScoreBands::BandOf(std::int64_t value) {
    if (value < kExact) return value;
    const int digits = Digits(value);
    // 12345 has 5 digits and starts with 123, so its band is 5123.
    return digits * kExact + value / PowerOfTen(digits - 3);
}

std::int64_t ScoreBands::HighestInBand(std::int64_t value) {
    if (value < kExact) return value;
    const std::int64_t unit = PowerOfTen(Digits(value) - 3);
    // For 12345 the unit is 100: (123 + 1) * 100 - 1 = 12399.
    return (value / unit + 1) * unit - 1;
}

std::string ScoreBands::Sql(const std::string& value) {
    const std::string text = "CAST(" + value + " AS TEXT)";
    return "(CASE WHEN " + value + " < 1000 THEN " + value + " ELSE LENGTH(" + text +
           ") * 1000 + CAST(SUBSTR(" + text + ", 1, 3) AS BIGINT) END)";
}
