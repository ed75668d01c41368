#include "data/FormatUtil.h"

#include <charconv>
#include <cmath>
#include <cstring>

#include "data/FloatText.h"

namespace {

struct TimeParts {
    int64_t days = 0, hours = 0, minutes = 0, seconds = 0;
};

TimeParts SplitSeconds(int64_t t) {
    TimeParts p;
    if (t > 86399) {
        p.days = t / 86400;
        int64_t r = t % 86400;
        p.hours = r / 3600;
        p.minutes = (r % 3600) / 60;
        p.seconds = r % 60;
    } else if (t >= 3600) {
        p.hours = t / 3600;
        p.minutes = (t % 3600) / 60;
        p.seconds = t % 60;
    } else if (t >= 60) {
        p.minutes = t / 60;
        p.seconds = t % 60;
    } else {
        p.seconds = t;
    }
    return p;
}

void AppendNumber(std::string& out, int64_t value) {
    char buffer[24];
    auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    out.append(buffer, end);
}

// Decimal, padded on the left with "0" to two characters.
void AppendPadded(std::string& out, int64_t value) {
    char buffer[24];
    auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    if (end - buffer < 2) out.push_back('0');
    out.append(buffer, end);
}

}  // namespace

float FormatUtil::Floor2(float f) {
    float scaled = f * 10.0f;
    return std::floor(scaled) / 10.0f;
}

std::size_t FormatUtil::WriteMoney(int64_t money, char* out) {
    float x = static_cast<float>(money);
    char unit = '\0';
    // The "T" and "B" bounds look at the single-precision amount; "M" and "K" at the integer.
    if (static_cast<double>(x) >= 1000000000000.0) {
        unit = 'T';
        x = x / 999999995904.0f;
    } else if (x >= 1000000000.0f) {
        unit = 'B';
        x = x / 1000000000.0f;
    } else if (money >= 1000000) {
        unit = 'M';
        x = x / 1000000.0f;
    } else if (money < 1000) {
        // shown as it is
    } else {
        unit = 'K';
        x = x / 1000.0f;
    }
    std::size_t length = FloatText::WriteGeneral7(Floor2(x), out);
    if (unit != '\0') out[length++] = unit;
    return length;
}

std::size_t FormatUtil::WriteMoneyDetail(int64_t money, char* out) {
    if (money < 0) money = 0;
    char digits[24];
    std::size_t count =
        static_cast<std::size_t>(std::to_chars(digits, digits + sizeof digits, money).ptr - digits);
    std::size_t length = 0;
    for (std::size_t i = 0; i < count; ++i) {
        if (i > 0 && (count - i) % 3 == 0) out[length++] = ',';
        out[length++] = digits[i];
    }
    return length;
}

std::string FormatUtil::FormatMoney(int64_t money) {
    char buffer[kMaxChars];
    return std::string(buffer, WriteMoney(money, buffer));
}

std::string FormatUtil::FormatMoneyDetail(int64_t money) {
    char buffer[kMaxChars];
    return std::string(buffer, WriteMoneyDetail(money, buffer));
}

std::string FormatUtil::FormatHighScore(int64_t score) {
    return score > 9999 ? FormatMoney(score) : FormatMoneyDetail(score);
}

std::string FormatUtil::FormatTime(int64_t seconds) {
    TimeParts p = SplitSeconds(seconds);
    std::string out;
    if (p.days > 0) {
        AppendNumber(out, p.days);
        out += "D ";
        AppendNumber(out, p.hours);
        out += "H";
    } else if (p.hours != 0) {
        AppendPadded(out, p.hours);
        out += "H ";
        AppendPadded(out, p.minutes);
        out += "M";
    } else if (p.minutes != 0) {
        AppendPadded(out, p.minutes);
        out += ":";
        AppendPadded(out, p.seconds);
    } else {
        out += "00:";
        AppendPadded(out, p.seconds);
    }
    return out;
}

std::string FormatUtil::FormatTimeLeagues(int64_t seconds) {
    TimeParts p = SplitSeconds(seconds);
    std::string out;
    if (p.days > 0) {
        AppendNumber(out, p.days);
        out += "D ";
        AppendNumber(out, p.hours);
        out += "H";
    } else if (p.hours == 0 && p.minutes == 0) {
        AppendNumber(out, p.seconds);
        out += " SECOND";
    } else if (p.hours == 0) {
        AppendNumber(out, p.minutes);
        out += " MINUTE";
    } else {
        AppendPadded(out, p.hours);
        out += "H ";
        AppendNumber(out, p.minutes);
        out += "M";
    }
    return out;
}
