/*
 * Decides whether a display name or a link code from a request is acceptable. A name is decoded
 * one code point at a time, and each is tested against the allowed set before the spacing and
 * length rules see it, so the first problem met is the one reported. A link code is checked byte
 * by byte and rebuilt in upper case. Nothing is kept between calls.
 */
#include "server/InputRules.h"

#include <cstdint>

namespace {

// Next code point of `text` from `at`, or -1 on malformed UTF-8 (overlong forms, surrogates,
// values past U+10FFFF, cut sequences).
std::int32_t NextCodePoint(std::string_view text, std::size_t& at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    int extra = 0;
    std::int32_t value = 0;
    if (lead < 0x80) {
        ++at;
        return lead;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        extra = 1;
        value = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        extra = 2;
        value = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        extra = 3;
        value = lead & 0x07;
    } else {
        return -1;
    }
    // The sum is the index of the last byte the sequence needs. A two-byte lead at index 4 of a
    // 5-byte text needs index 5, so it is refused before anything past the end is read.
    if (at + static_cast<std::size_t>(extra) >= text.size()) return -1;
    for (int i = 1; i <= extra; ++i) {
        const unsigned char next = byte(at + static_cast<std::size_t>(i));
        if ((next & 0xC0) != 0x80) return -1;
        value = (value << 6) | (next & 0x3F);
    }
    // Indexed by the number of continuation bytes, this catches overlong forms the lead byte lets
    // through: E0 80 80 decodes to 0, below the 0x800 a three-byte form must reach. F4 90 80 80
    // gives 0x110000 and fails the upper bound.
    const std::int32_t minimum[] = {0, 0x80, 0x800, 0x10000};
    if (value < minimum[extra] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return -1;
    at += static_cast<std::size_t>(extra) + 1;
    return value;
}

bool AllowedCodePoint(std::int32_t c) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
    if (c == ' ' || c == '-' || c == '_' || c == '.') return true;
    if (c < 0xC0) return false;  // the rest of ASCII, C1 controls, Latin-1 symbols
    // Format and invisible characters that can hide or reorder text.
    if ((c >= 0x2000 && c <= 0x206F) || c == 0xFEFF || (c >= 0xFFF0 && c <= 0xFFFF)) return false;
    // Blank-looking letters and spaces that would make a name look empty.
    if (c == 0x115F || c == 0x1160 || c == 0x180E || c == 0x2800 || c == 0x3000 || c == 0x3164 ||
        c == 0xFFA0)
        return false;
    if (c == 0x00D7 || c == 0x00F7) return false;  // × ÷
    if (c >= 0xE000 && c <= 0xF8FF) return false;  // private use
    if (c >= 0xE0000) return false;                // tags, private use planes
    return true;
}

}  // namespace

std::string InputRules::NameProblem(std::string_view name) {
    std::size_t at = 0;
    std::size_t count = 0;
    std::int32_t previous = 0;
    while (at < name.size()) {
        const std::int32_t c = NextCodePoint(name, at);
        if (c < 0) return "the name is not valid UTF-8";
        if (!AllowedCodePoint(c)) return "the name may hold only letters, digits, spaces, - _ .";
        if (c == ' ' && (count == 0 || previous == ' '))
            return "the name may not start with a space or hold two in a row";
        previous = c;
        // Stops at the 21st code point. The bytes after it are never decoded, which bounds the
        // work on a huge name; the name is refused below in either case.
        if (++count > kMaxNameLength) break;
    }
    if (previous == ' ') return "the name may not end with a space";
    if (count < kMinNameLength || count > kMaxNameLength)
        return "the name must be " + std::to_string(kMinNameLength) + " to " +
               std::to_string(kMaxNameLength) + " characters long";
    return {};
}

bool InputRules::NormaliseLinkCode(std::string_view code, std::string& normalised) {
    if (code.size() != static_cast<std::size_t>(kLinkCodeLength)) return false;
    normalised.clear();
    for (char c : code) {
        // Folding comes before the lookup because the alphabet holds capitals only: "b" passes as
        // "B", while "l" becomes "L" and is still refused. After a refusal here the output holds
        // just the characters accepted so far, so callers must go by the return value.
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        if (kLinkCodeAlphabet.find(c) == std::string_view::npos) return false;
        normalised += c;
    }
    return true;
}
