#include "engine/util/LocalDateTime.h"

#include <algorithm>
#include <cstdio>

#include "engine/util/Clock.h"

namespace engine {
namespace {

// Days from 1970-01-01 to the civil date (H. Hinnant's algorithm; exact for every year >= 1).
int64_t DaysFromCivil(int64_t y, int m, int d) {
    y -= m <= 2 ? 1 : 0;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

void CivilFromDays(int64_t z, int64_t& year, int& month, int& day) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = yoe + era * 400 + (month <= 2 ? 1 : 0);
}

bool Digits(std::string_view text, std::size_t at, std::size_t count, int& out) {
    out = 0;
    for (std::size_t i = at; i < at + count; ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        out = out * 10 + (text[i] - '0');
    }
    return true;
}

constexpr int64_t kTicksPerSecond = Clock::kTicksPerSecond;
constexpr int64_t kTicksPerDay = Clock::kTicksPerDay;
// 0001-01-01 00:00:00 and the first tick after 9999-12-31 23:59:59.
const int64_t kFirstTick = 0;
const int64_t kEndTick = (DaysFromCivil(10000, 1, 1) - DaysFromCivil(1, 1, 1)) * kTicksPerDay;

}  // namespace

bool LocalDateTime::IsLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int LocalDateTime::DaysInMonth(int year, int month) {
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 0;
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

bool LocalDateTime::Parse(std::string_view text, LocalDateTime& out) {
    // YYYY-MM-DD HH:MM:SS
    if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != ' ' ||
        text[13] != ':' || text[16] != ':')
        return false;
    LocalDateTime t;
    if (!Digits(text, 0, 4, t.year) || !Digits(text, 5, 2, t.month) || !Digits(text, 8, 2, t.day) ||
        !Digits(text, 11, 2, t.hour) || !Digits(text, 14, 2, t.minute) ||
        !Digits(text, 17, 2, t.second))
        return false;
    if (t.year < 1 || t.month < 1 || t.month > 12 || t.day < 1 ||
        t.day > DaysInMonth(t.year, t.month) || t.hour > 23 || t.minute > 59 || t.second > 59)
        return false;
    out = t;
    return true;
}

int64_t LocalDateTime::ToTicks() const {
    const int64_t days = DaysFromCivil(year, month, day) - DaysFromCivil(1, 1, 1);
    return days * kTicksPerDay + (hour * 3600LL + minute * 60LL + second) * kTicksPerSecond;
}

LocalDateTime LocalDateTime::FromTicks(int64_t ticks) {
    ticks = std::clamp(ticks, kFirstTick, kEndTick - 1);
    LocalDateTime t;
    int64_t year = 1;
    CivilFromDays(ticks / kTicksPerDay + DaysFromCivil(1, 1, 1), year, t.month, t.day);
    t.year = static_cast<int>(year);
    const int64_t seconds = ticks % kTicksPerDay / kTicksPerSecond;
    t.hour = static_cast<int>(seconds / 3600);
    t.minute = static_cast<int>(seconds / 60 % 60);
    t.second = static_cast<int>(seconds % 60);
    return t;
}

std::string LocalDateTime::DateOfDay(int64_t days) {
    int64_t year = 1;
    int month = 1, day = 1;
    CivilFromDays(days, year, month, day);
    char text[48];
    std::snprintf(text, sizeof text, "%04lld-%02d-%02d", static_cast<long long>(year), month, day);
    return text;
}

std::string LocalDateTime::ToString() const {
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", year, month, day, hour,
                  minute, second);
    return text;
}

}  // namespace engine
