/*
 * Turns base64 text into bytes, four characters at a time, by packing four 6-bit digits into 24
 * bits and cutting those into up to three bytes.
 */
#include "server/Base64.h"

#include <cstdint>

namespace {

int Digit(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

}  // namespace

bool Base64::Decode(std::string_view text, std::string& bytes) {
    bytes.clear();
    if (text.size() % 4 != 0) return false;
    bytes.reserve(text.size() / 4 * 3);
    for (std::size_t i = 0; i < text.size(); i += 4) {
        // Padding counts only in the last group; an '=' elsewhere reaches Digit, gets -1 and fails
        // the decode.
        const bool last = i + 4 == text.size();
        const int pad = last ? (text[i + 3] == '=') + (text[i + 2] == '=') : 0;
        if (pad == 1 && text[i + 2] == '=') return false;
        std::uint32_t n = 0;
        for (int k = 0; k < 4; ++k) {
            const int d = k >= 4 - pad ? 0 : Digit(text[i + static_cast<std::size_t>(k)]);
            if (d < 0) return false;
            n = n << 6 | static_cast<std::uint32_t>(d);
        }
        // "TWE=" has pad 1 and gives n = 0x4D6100, so only 'M' and 'a' are written.
        bytes += static_cast<char>(n >> 16);
        if (pad < 2) bytes += static_cast<char>((n >> 8) & 0xff);
        if (pad < 1) bytes += static_cast<char>(n & 0xff);
    }
    return true;
}
