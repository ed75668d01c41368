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
    // The first precision whose text reads back exactly is the shortest one.
    int length = 0;
    for (int precision = 1; precision <= 9; ++precision) {
        length = std::snprintf(out, kMaxChars, "%.*g", precision, static_cast<double>(value));
        if (std::strtof(out, nullptr) == value) break;
    }
    return static_cast<std::size_t>(length);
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
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed,
                                        std::chars_format::general);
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
    if (end != buffer + text.size() || errno == ERANGE) return false;
    value = parsed;
    return true;
#endif
}
