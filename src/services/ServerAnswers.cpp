/*
 * Turns JSON text from the server into plain structures that the screens can use without further
 * checks. Each parser resets its output, parses the text, rejects an answer whose main part is
 * missing, and then validates fields one by one through Integer and ReadEntry. Names pass through
 * ShownName, which decodes UTF-8 by hand and filters each code point. In lists a bad entry is
 * skipped, while a bad link code fails the whole answer.
 */
#include "services/ServerAnswers.h"

#include <climits>

#include "services/JsonReader.h"

namespace {

using Value = JsonReader::Value;

// Both bounds are inclusive. On failure the output is not written, so the caller's default
// survives.
bool Integer(const Value& object, std::string_view key, int64_t low, int64_t high, int64_t& out) {
    const Value* found = object.Find(key);
    if (!found || !found->IsInteger() || found->integer < low || found->integer > high)
        return false;
    out = found->integer;
    return true;
}

// Can fail with the rank already written, so the entry may be used only when this returns true.
bool ReadEntry(const Value& item, ServerAnswers::BoardEntry& entry,
               const ServerAnswers::GlyphCheck& drawable) {
    if (!item.IsObject()) return false;
    const Value* name = item.Find("name");
    if (!name || !name->IsString()) return false;
    if (!Integer(item, "rank", 1, INT_MAX, entry.rank)) return false;
    if (!Integer(item, "value", 0, INT_MAX, entry.value)) return false;
    const Value* me = item.Find("me");
    entry.me = me && me->kind == JsonReader::Kind::Bool && me->boolean;
    entry.name = ServerAnswers::ShownName(name->text, drawable);
    return true;
}

// The well-formed entries of the array `key`, at most `cap`; false when it is not an array.
bool ReadEntries(const Value& root, std::string_view key, std::size_t cap,
                 std::vector<ServerAnswers::BoardEntry>& out,
                 const ServerAnswers::GlyphCheck& drawable) {
    const Value* list = root.Find(key);
    if (!list || !list->IsArray()) return false;
    for (const Value& item : list->items) {
        // The cap counts entries kept, not entries read: damaged ones do not use up places.
        if (out.size() >= cap) break;
        ServerAnswers::BoardEntry entry;
        if (ReadEntry(item, entry, drawable)) out.push_back(std::move(entry));
    }
    return true;
}

// The length of the UTF-8 sequence at `text[at]` and its code point; 0 when it is damaged.
std::size_t Decode(std::string_view text, std::size_t at, uint32_t& cp) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    // Bytes 0x80 to 0xC1 and those above 0xF4 cannot start a valid sequence and give length 0.
    std::size_t length = lead < 0x80                    ? 1
                         : lead >= 0xC2 && lead <= 0xDF ? 2
                         : lead >= 0xE0 && lead <= 0xEF ? 3
                         : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                        : 0;
    // Must come before the loop below, which reads the following bytes without a bounds check of
    // its own.
    if (length == 0 || at + length > text.size()) return 0;
    cp = length == 1   ? lead
         : length == 2 ? lead & 0x1Fu
         : length == 3 ? lead & 0x0Fu
                       : lead & 0x07u;
    // Each continuation byte adds six bits. For E2 82 AC the lead leaves 2, then 2 * 64 + 2 =
    // 0x82, then 0x82 * 64 + 0x2C = 0x20AC, the euro sign.
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (byte(at + i) & 0x3Fu);
    }
    // Rejects overlong forms, which spell a character with more bytes than it needs: E0 80 80
    // decodes to 0, below the 0x800 that three bytes require. Surrogates and values past the end
    // of Unicode fail as well.
    const uint32_t least = length == 1 ? 0 : length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
    if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return length;
}

bool Shown(uint32_t cp) {
    if (cp < 0x20 || (cp >= 0x7F && cp <= 0x9F)) return false;  // controls
    if (cp == '<' || cp == '>') return false;                   // the texts' markup
    // Invisible and direction-changing characters, and the line and paragraph separators.
    if ((cp >= 0x200B && cp <= 0x200F) || (cp >= 0x2028 && cp <= 0x202E) ||
        (cp >= 0x2060 && cp <= 0x206F) || cp == 0xFEFF || cp == 0xAD)
        return false;
    return true;
}

}  // namespace

std::string ServerAnswers::ShownName(std::string_view name, const GlyphCheck& drawable) {
    std::string out;
    std::size_t characters = 0;
    // The limit applies to characters kept, so dropped ones do not shorten the name. Counting code
    // points rather than bytes also means a cut never splits a sequence.
    for (std::size_t at = 0; at < name.size() && characters < kMaxNameCharacters;) {
        uint32_t cp = 0;
        const std::size_t length = Decode(name, at, cp);
        if (length == 0) {
            // Moving on by a single byte lets decoding resume at the next valid lead byte.
            ++at;  // a damaged byte is skipped
            continue;
        }
        // A space passes without asking the font, since it needs no glyph. With no check given,
        // every character that Shown allows is kept.
        if (Shown(cp) && (!drawable || cp == ' ' || drawable(cp))) {
            out.append(name.substr(at, length));
            ++characters;
        }
        at += length;
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    // Trimming comes after the cut, so leading spaces have counted towards the limit: 3 spaces and
    // 20 letters give 17 letters.
    std::size_t lead = 0;
    while (lead < out.size() && out[lead] == ' ') ++lead;
    out.erase(0, lead);
    return out.empty() ? "?" : out;
}

bool ServerAnswers::ParseBoard(std::string_view json, BoardPage& page, std::string& problem,
                               const GlyphCheck& drawable) {
    page = BoardPage();
    Value root;
    if (!JsonReader::Parse(json, root, problem)) return false;
    if (!root.IsObject() || !ReadEntries(root, "entries", kMaxTopEntries, page.top, drawable)) {
        problem = "no list of entries";
        page = BoardPage();
        return false;
    }
    // The player is optional: a missing or malformed one leaves hasPlayer false, and the board
    // still counts as read.
    if (const Value* player = root.Find("player"))
        page.hasPlayer = ReadEntry(*player, page.player, drawable);
    if (page.hasPlayer) {
        // Set regardless of the answer's own flag, since this entry is the player by definition.
        page.player.me = true;
        // The result is ignored on purpose: without this list the page stays valid and merely has
        // no neighbours.
        ReadEntries(root, "around", kMaxAroundEntries, page.around, drawable);
    }
    return true;
}

bool ServerAnswers::ParseAchievements(std::string_view json, std::vector<AchievementState>& list,
                                      std::string& problem) {
    list.clear();
    Value root;
    if (!JsonReader::Parse(json, root, problem)) return false;
    const Value* items = root.IsObject() ? root.Find("achievements") : nullptr;
    if (!items || !items->IsArray()) {
        problem = "no list of achievements";
        return false;
    }
    for (const Value& item : items->items) {
        if (list.size() >= kMaxAchievements) break;
        if (!item.IsObject()) continue;
        const Value* id = item.Find("id");
        int64_t progress = 0;
        if (!id || !id->IsString() || id->text.empty() || id->text.size() > 64) continue;
        if (!Integer(item, "progress", 0, 100, progress)) continue;
        AchievementState state;
        state.id = id->text;
        state.progress = static_cast<int>(progress);
        state.unlocked = progress >= 100;
        // A missing or invalid time does not cost the achievement its place; unlockedAt then stays
        // 0.
        if (state.unlocked) Integer(item, "unlocked_at", 0, INT64_MAX, state.unlockedAt);
        list.push_back(std::move(state));
    }
    return true;
}

// Checks the length first, so surrounding spaces or separators make a code invalid. "abcd2345"
// becomes "ABCD2345", while any character outside the alphabet, such as 0, yields an empty result.
std::string ServerAnswers::NormalisedLinkCode(std::string_view code) {
    if (code.size() != kLinkCodeLength) return {};
    std::string out;
    for (char c : code) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        if (kLinkCodeAlphabet.find(c) == std::string_view::npos) return {};
        out += c;
    }
    return out;
}

bool ServerAnswers::ParseLinkCode(std::string_view json, LinkCode& code, std::string& problem) {
    code = LinkCode();
    Value root;
    if (!JsonReader::Parse(json, root, problem)) return false;
    const Value* text = root.IsObject() ? root.Find("code") : nullptr;
    int64_t expires = 0;
    const std::string normalised =
        text && text->IsString() ? NormalisedLinkCode(text->text) : std::string();
    if (normalised.empty()) {
        problem = "no link code";
        return false;
    }
    // Accepts one second to one day. Reading from root is valid here because a non-empty code is
    // found only when root is an object.
    if (!Integer(root, "expires_in", 1, 24 * 3600, expires)) {
        problem = "no time left for the code";
        return false;
    }
    // Filled only after both checks, so a failed parse leaves the code empty.
    code.code = normalised;
    code.expiresIn = static_cast<int>(expires);
    return true;
}
