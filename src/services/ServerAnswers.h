#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// Reads the game server's answers for the list screens and the account items. The answers
// come from outside: entries that are damaged or out of range are dropped, lists are capped,
// and players' names are cut to what a row can show and to the characters the font can draw.
class ServerAnswers {
  public:
    // A row holds this many characters of a name; the server allows 20.
    static constexpr std::size_t kMaxNameCharacters = 20;
    static constexpr std::size_t kMaxTopEntries = 10;
    static constexpr std::size_t kMaxAroundEntries = 5;
    static constexpr std::size_t kMaxAchievements = 16;
    static constexpr std::size_t kLinkCodeLength = 8;
    // The characters of a link code (the server's alphabet: no 0/O, 1/I/L).
    static constexpr std::string_view kLinkCodeAlphabet = "ABCDEFGHJKMNPQRSTUVWXYZ23456789";

    struct BoardEntry {
        int64_t rank = 0;
        std::string name;
        int64_t value = 0;
        bool me = false;
    };
    struct BoardPage {
        std::vector<BoardEntry> top;
        bool hasPlayer = false;  // the answer placed this player on the board
        BoardEntry player;
        std::vector<BoardEntry> around;  // centred on the player, by rank
    };
    struct AchievementState {
        std::string id;
        int progress = 0;  // 0 to 100
        bool unlocked = false;
        int64_t unlockedAt = 0;  // seconds since 1970, 0 when not unlocked
    };
    struct LinkCode {
        std::string code;   // kLinkCodeLength characters of kLinkCodeAlphabet
        int expiresIn = 0;  // seconds
    };

    // Whether the font can draw a code point (the name shown keeps only those).
    using GlyphCheck = std::function<bool(uint32_t)>;

    // GET /v1/leaderboards/{board}. False, with `problem`, when the answer is not a board.
    static bool ParseBoard(std::string_view json, BoardPage& page, std::string& problem,
                           const GlyphCheck& drawable = nullptr);
    // GET /v1/players/me/achievements.
    static bool ParseAchievements(std::string_view json, std::vector<AchievementState>& list,
                                  std::string& problem);
    // POST /v1/players/me/link-code.
    static bool ParseLinkCode(std::string_view json, LinkCode& code, std::string& problem);

    // A name as a row shows it: well-formed UTF-8 cut to kMaxNameCharacters, without controls,
    // markup characters or what the font lacks; "?" when nothing is left.
    static std::string ShownName(std::string_view name, const GlyphCheck& drawable);
    // An entered link code in the server's form (upper case), or empty when it is not one.
    static std::string NormalisedLinkCode(std::string_view code);
};
