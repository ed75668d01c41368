#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

// A local calendar date and time of day, to the second, in the proleptic Gregorian calendar
// (years 1 to 9999), convertible to and from clock ticks (see Clock).
struct LocalDateTime {
    int year = 1;
    int month = 1;  // 1..12
    int day = 1;    // 1..31
    int hour = 0;
    int minute = 0;
    int second = 0;

    // Reads exactly "YYYY-MM-DD HH:MM:SS" (four-digit year from 0001); false for anything else,
    // including dates that do not exist (2027-02-29) and times past 23:59:59.
    static bool Parse(std::string_view text, LocalDateTime& out);
    // Ticks are clamped to years 1..9999; the fraction of a second is dropped.
    static LocalDateTime FromTicks(int64_t ticks);
    int64_t ToTicks() const;
    // "YYYY-MM-DD HH:MM:SS".
    std::string ToString() const;
    // The date of day `days` counted from 1970-01-01 (negative before it) as "YYYY-MM-DD", for
    // any day a count of seconds since then can name (years past 9999 keep all their digits).
    static std::string DateOfDay(int64_t days);

    static bool IsLeapYear(int year);
    static int DaysInMonth(int year, int month);
};

}  // namespace engine
