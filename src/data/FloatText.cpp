#include "data/FloatText.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <version>

// libc++ before 14 lacks floating-point to_chars/from_chars (the WebAssembly build).
#ifndef KESTRONY_FLOAT_CHARCONV
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
#define KESTRONY_FLOAT_CHARCONV 1
#else
#define KESTRONY_FLOAT_CHARCONV 0
#endif
#endif

namespace {

std::size_t WriteNonFinite(float value, char* out) {
    const char* text = std::isnan(value) ? "NaN" : (value > 0 ? "INF" : "-INF");
    std::size_t length = std::strlen(text);
    std::memcpy(out, text, length);
    return length;
}

}  // namespace

std::size_t FloatText::WriteShortest(float value, char* out) {
    if (!std::isfinite(value)) return WriteNonFinite(value, out);
#if KESTRONY_FLOAT_CHARCONV
    return static_cast<std::size_t>(std::to_chars(out, out + kMaxChars, value).ptr - out);
#else
    // The fewest significant digits that read back exactly, then the shorter of the
    // fixed and exponent forms of those digits (fixed on a tie), as to_chars does.
    char sci[kMaxChars];
    int precision = 1;
    for (; precision < 9; ++precision) {
        std::snprintf(sci, sizeof sci, "%.*e", precision - 1, static_cast<double>(value));
        if (std::strtof(sci, nullptr) == value) break;
    }
    std::snprintf(sci, sizeof sci, "%.*e", precision - 1, static_cast<double>(value));
    const char* p = sci;
    const bool negative = *p == '-';
    if (negative) ++p;
    char digits[12] = {};
    int count = 0;
    for (; *p && *p != 'e'; ++p) {
        if (*p != '.') digits[count++] = *p;
    }
    const int exponent = std::atoi(p + 1);
    // The exponent form: d[.ddd]e±XX.
    char expForm[kMaxChars];
    int expLength = 0;
    if (negative) expForm[expLength++] = '-';
    expForm[expLength++] = digits[0];
    if (count > 1) {
        expForm[expLength++] = '.';
        for (int i = 1; i < count; ++i) expForm[expLength++] = digits[i];
    }
    expLength +=
        std::snprintf(expForm + expLength, sizeof expForm - static_cast<size_t>(expLength),
                      "e%c%02d", exponent < 0 ? '-' : '+', exponent < 0 ? -exponent : exponent);
    // The fixed form of the same digits.
    char fixed[64];
    int fixedLength = 0;
    if (negative) fixed[fixedLength++] = '-';
    if (exponent >= count) {
        // Digits run out before the point: the float is an integer and, like to_chars,
        // is written with its exact digits rather than padded with zeros.
        fixedLength = std::snprintf(fixed, sizeof fixed, "%.0f", static_cast<double>(value));
    } else if (exponent < 0) {
        fixed[fixedLength++] = '0';
        fixed[fixedLength++] = '.';
        for (int i = 0; i < -exponent - 1; ++i) fixed[fixedLength++] = '0';
        for (int i = 0; i < count; ++i) fixed[fixedLength++] = digits[i];
    } else {
        for (int i = 0; i < count; ++i) {
            if (i == exponent + 1) fixed[fixedLength++] = '.';
            fixed[fixedLength++] = digits[i];
        }
    }
    if (fixedLength <= expLength) {
        std::memcpy(out, fixed, static_cast<size_t>(fixedLength));
        return static_cast<std::size_t>(fixedLength);
    }
    std::memcpy(out, expForm, static_cast<size_t>(expLength));
    return static_cast<std::size_t>(expLength);
#endif
}

std::size_t FloatText::WriteGeneral7(float value, char* out) {
#if KESTRONY_FLOAT_CHARCONV
    if (!std::isfinite(value)) return WriteNonFinite(value, out);
    return static_cast<std::size_t>(
        std::to_chars(out, out + kMaxChars, value, std::chars_format::general, 7).ptr - out);
#else
    if (!std::isfinite(value)) return WriteNonFinite(value, out);
    return static_cast<std::size_t>(
        std::snprintf(out, kMaxChars, "%.7g", static_cast<double>(value)));
#endif
}

bool FloatText::Parse(std::string_view text, float& value) {
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty() || text.front() == '+') return false;
    // XML Schema's spellings of the special values.
    if (text == "INF") return value = HUGE_VALF, true;
    if (text == "-INF") return value = -HUGE_VALF, true;
    if (text == "NaN") return value = std::nanf(""), true;
#if KESTRONY_FLOAT_CHARCONV
    float parsed = 0;
    auto [end, error] =
        std::from_chars(text.data(), text.data() + text.size(), parsed, std::chars_format::general);
    if (error != std::errc() || end != text.data() + text.size()) return false;
    value = parsed;
    return true;
#else
    char buffer[64];
    if (text.size() >= sizeof buffer) return false;
    for (char c : text) {
        // strtof would also take hex floats and leading blanks; the stored form has neither.
        bool allowed = (c >= '0' && c <= '9') || c == '.' || c == '-' || c == 'e' || c == 'E' ||
                       c == '+' || c == 'i' || c == 'n' || c == 'f' || c == 'a' || c == 'I' ||
                       c == 'N' || c == 'F' || c == 'A';
        if (!allowed) return false;
    }
    std::memcpy(buffer, text.data(), text.size());
    buffer[text.size()] = '\0';
    char* end = nullptr;
    errno = 0;
    float parsed = std::strtof(buffer, &end);
    if (end != buffer + text.size()) return false;
    // ERANGE also flags subnormal results, which from_chars accepts; only overflow and
    // underflow to zero are out of range.
    if (errno == ERANGE && (parsed == 0 || !std::isfinite(parsed))) return false;
    value = parsed;
    return true;
#endif
}
