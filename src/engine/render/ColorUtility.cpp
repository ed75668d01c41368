#include "engine/render/ColorUtility.h"

#include <cstdint>

namespace engine {
namespace {

struct NamedColor {
    const char* name;
    uint32_t rgb;
};

// The colour names rich text understands.
constexpr NamedColor kNames[] = {
    {"aqua", 0x00FFFF},    {"black", 0x000000},    {"blue", 0x0000FF},      {"brown", 0xA52A2A},
    {"cyan", 0x00FFFF},    {"darkblue", 0x0000A0}, {"fuchsia", 0xFF00FF},   {"green", 0x008000},
    {"grey", 0x808080},    {"gray", 0x808080},     {"lightblue", 0xADD8E6}, {"lime", 0x00FF00},
    {"magenta", 0xFF00FF}, {"maroon", 0x800000},   {"navy", 0x000080},      {"olive", 0x808000},
    {"orange", 0xFFA500},  {"purple", 0x800080},   {"red", 0xFF0000},       {"silver", 0xC0C0C0},
    {"teal", 0x008080},    {"white", 0xFFFFFF},    {"yellow", 0xFFFF00},
};

int Hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool EqualsIgnoreCase(std::string_view a, const char* b) {
    size_t i = 0;
    for (; i < a.size() && b[i]; ++i) {
        char c = a[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != b[i]) return false;
    }
    return i == a.size() && b[i] == 0;
}

}  // namespace

bool ColorUtility::TryParseHtmlString(std::string_view text, Color& out) {
    if (text.empty()) return false;
    if (text[0] == '#') {
        const std::string_view hex = text.substr(1);
        int v[8];
        for (size_t i = 0; i < hex.size() && i < 8; ++i)
            if ((v[i] = Hex(hex[i])) < 0) return false;
        auto byte = [&](int i) { return static_cast<uint8_t>(v[i] * 16 + v[i + 1]); };
        auto nibble = [&](int i) { return static_cast<uint8_t>(v[i] * 17); };
        switch (hex.size()) {
            case 3:
                out = Color::FromBytes(nibble(0), nibble(1), nibble(2));
                return true;
            case 4:
                out = Color::FromBytes(nibble(0), nibble(1), nibble(2), nibble(3));
                return true;
            case 6:
                out = Color::FromBytes(byte(0), byte(2), byte(4));
                return true;
            case 8:
                out = Color::FromBytes(byte(0), byte(2), byte(4), byte(6));
                return true;
            default:
                return false;
        }
    }
    for (const NamedColor& n : kNames)
        if (EqualsIgnoreCase(text, n.name)) {
            out = Color::FromBytes(static_cast<uint8_t>(n.rgb >> 16),
                                   static_cast<uint8_t>(n.rgb >> 8), static_cast<uint8_t>(n.rgb));
            return true;
        }
    return false;
}

}  // namespace engine
