#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "services/LocalServicesConfig.h"

// The local game-services client: sign-in (accepted or refused by LocalServicesConfig), one
// best score per leaderboard and unlocked achievements, kept in the player's store on this
// machine under kStoreKey. The stored text is kept like the player record: text that cannot
// be read is left untouched and not written for the rest of the session; damaged text
// (unreadable lines, too large) keeps what reads and is backed up before the next write
// replaces it, or, when no backup can be made, is left untouched too.
class LocalGameServices {
  public:
    static constexpr std::string_view kStoreKey = "GameServices";
    // Scores and unlocked achievements together; Read drops what is past it, so the reports
    // add nothing past it either.
    static constexpr size_t kMaxEntries = 64;
    // The longest line Write makes: "achievement " (the longer kind), an identifier, a value of
    // up to 10 digits, a date, the spaces between and the line break.
    static constexpr size_t kMaxLineBytes =
        12 + LocalServicesConfig::kMaxTextLength + 1 + 10 + 1 + 10 + 1;
    // Room for every entry the client keeps, so nothing it writes reads back as too large.
    static constexpr size_t kMaxStoredBytes = 16 * 1024;
    static_assert(kMaxEntries * kMaxLineBytes <= kMaxStoredBytes);

    struct Score {
        std::string leaderboard;
        int value = 0;
        std::string date;  // YYYY-MM-DD of the report
    };
    struct Achievement {
        const char* id;
        const char* title;
        const char* description;
        int level;  // the best level that unlocks it
    };
    static constexpr Achievement kAchievements[] = {
        {"clear_level_1", "First Steps", "Clear level 1", 1},
        {"reach_level_5", "Warming Up", "Reach level 5", 5},
        {"reach_level_10", "Sharpshooter", "Reach level 10", 10},
        {"reach_level_25", "Veteran", "Reach level 25", 25},
        {"reach_level_50", "Legend", "Reach level 50", 50},
    };

    static LocalGameServices& Instance();

    // Reads what the store holds (again).
    void Activate();
    bool Active() const { return _active; }
    // Answers at once: accepted unless the settings refuse the sign-in.
    void Authenticate(const std::function<void(bool)>& answer);
    bool Authenticated() const { return _authenticated; }
    // Keeps `value` when it beats the stored best; false (not signed in) reports nothing.
    void ReportScore(std::string_view leaderboard, int value,
                     const std::function<void(bool)>& done);
    // Progress 100 unlocks; anything below is accepted and ignored.
    void ReportProgress(std::string_view achievement, double progress,
                        const std::function<void(bool)>& done);

    const std::vector<Score>& Scores() const { return _scores; }
    const Score* Best(std::string_view leaderboard) const;
    bool Unlocked(std::string_view achievement) const;
    // When it was unlocked (empty when not).
    std::string UnlockedOn(std::string_view achievement) const;

    // For tests: forget everything and sign out.
    void Reset();

    // The stored text <-> the lists. Read keeps the lines that read and returns false, with
    // `problem` saying what was wrong, when any had to be dropped or the text is too large.
    static std::string Write(const std::vector<Score>& scores, const std::vector<Score>& unlocked);
    static bool Read(std::string_view text, std::vector<Score>& scores,
                     std::vector<Score>& unlocked, std::string& problem);
    static std::string Today();

    // True while this session must leave the stored text as it is (see the class comment).
    bool KeepsStoredText() const { return !_writeRefused.empty(); }

  private:
    void Save();
    bool Full() const { return _scores.size() + _unlocked.size() >= kMaxEntries; }

    std::vector<Score> _scores;
    std::vector<Score> _unlocked;  // leaderboard = the achievement's id, value unused
    bool _active = false;
    bool _authenticated = false;
    // Why the stored text must not be replaced this session; empty while it may be.
    std::string _writeRefused;
    bool _refusalLogged = false;
};
