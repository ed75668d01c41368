/*
 * Writes the last agreement as five lines of text (header, server, player, version, digest) and
 * reads them back. The reader cuts the lines from the front in just that order and accepts one
 * spelling of each number. Any mismatch on the way yields a state not marked as known.
 */
#include "services/CloudSyncState.h"

#include <cstdio>

namespace {

constexpr std::string_view kHeader = "kestrony cloud sync 1";

// The next line of `text` (without its '\n'); false at the end or on a line not ended by '\n'.
bool NextLine(std::string_view& text, std::string_view& line) {
    const std::size_t end = text.find('\n');
    if (end == std::string_view::npos) return false;
    line = text.substr(0, end);
    text.remove_prefix(end + 1);
    return true;
}

// "NAME VALUE" with exactly that name; the value after one space.
bool Field(std::string_view& text, std::string_view name, std::string_view& value) {
    std::string_view line;
    // The length test refuses an empty value and keeps the next index inside the line: in "version
    // 7" the space is at index 7 and the value starts at 8.
    if (!NextLine(text, line) || line.size() <= name.size() + 1) return false;
    if (line.substr(0, name.size()) != name || line[name.size()] != ' ') return false;
    value = line.substr(name.size() + 1);
    return true;
}

bool ParseDecimal(std::string_view digits, int64_t& out) {
    // One way to write each number: no sign, no leading zero.
    if (digits.empty() || digits.size() > 18 || (digits.size() > 1 && digits[0] == '0'))
        return false;
    // At most 18 digits stay below 10^18, under the int64_t maximum of about 9.2 * 10^18, so the
    // loop needs no overflow test.
    int64_t value = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    out = value;
    return true;
}

bool ParseHex(std::string_view digits, uint64_t& out) {
    if (digits.size() != 16) return false;
    uint64_t value = 0;
    for (char c : digits) {
        int d = 0;
        if (c >= '0' && c <= '9')
            d = c - '0';
        else if (c >= 'a' && c <= 'f')
            d = c - 'a' + 10;
        else
            return false;
        value = value << 4 | static_cast<uint64_t>(d);
    }
    out = value;
    return true;
}

}  // namespace

uint64_t CloudSyncState::Digest(std::string_view text) {
    // FNV-1a, 64 bits.
    uint64_t h = 14695981039346656037ull;
    for (unsigned char c : text) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

std::string CloudSyncState::Format(std::string_view server, std::string_view player) const {
    // At most 29 characters for the version line and 24 for the digest line, so 53 and the
    // terminator fit.
    char numbers[64];
    std::snprintf(numbers, sizeof numbers, "version %lld\ndigest %016llx\n",
                  static_cast<long long>(version), static_cast<unsigned long long>(digest));
    std::string text(kHeader);
    text += "\nserver ";
    text += server;
    text += "\nplayer ";
    text += player;
    text += '\n';
    text += numbers;
    return text;
}

CloudSyncState CloudSyncState::Parse(std::string_view text, std::string_view server,
                                     std::string_view player) {
    CloudSyncState state;
    std::string_view line, url, id, version, digest;
    if (!NextLine(text, line) || line != kHeader) return state;
    if (!Field(text, "server", url) || url != server) return state;
    if (!Field(text, "player", id) || id != player || id.empty()) return state;
    if (!Field(text, "version", version) || !Field(text, "digest", digest) || !text.empty())
        return state;
    // A bad digest can leave the version already filled in, so readers must go by known, which is
    // set only after both numbers parse.
    if (!ParseDecimal(version, state.version) || !ParseHex(digest, state.digest)) return state;
    state.known = true;
    return state;
}
