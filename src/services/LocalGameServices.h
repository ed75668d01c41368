#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// The local game-services client: sign-in (accepted or refused by LocalServicesConfig), one
// best score per leaderboard and unlocked achievements, kept in the player's store on this
// machine under kStoreKey. Stored text is read as hostile: malformed lines are dropped.
class LocalGameServices {
  public:
    static constexpr std::string_view kStoreKey = "GameServices";
    static constexpr size_t kMaxStoredBytes = 8 * 1024;
    static constexpr size_t kMaxEntries = 64;

    struct Score {
        std::string leaderboard;
        int value = 0;
        std::string date;  // YYYY-MM-DD of the report
    };
    struct Achievement {
        const char* id;  // kept as first stored, whatever the texts say now
        const char* title;
        const char* description;
        int level;  // the best score (the number of the highest level cleared) that unlocks it
    };
    static constexpr Achievement kAchievements[] = {
        {"clear_level_1", "First Steps", "Clear level 1", 1},
        {"reach_level_5", "Warming Up", "Clear level 5", 5},
        {"reach_level_10", "Sharpshooter", "Clear level 10", 10},
        {"reach_level_25", "Veteran", "Clear level 25", 25},
        {"reach_level_50", "Legend", "Clear level 50", 50},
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

    // The stored text <-> the lists.
    static std::string Write(const std::vector<Score>& scores, const std::vector<Score>& unlocked);
    static void Read(std::string_view text, std::vector<Score>& scores,
                     std::vector<Score>& unlocked);
    static std::string Today();

  private:
    void Save() const;

    std::vector<Score> _scores;
    std::vector<Score> _unlocked;  // leaderboard = the achievement's id, value unused
    bool _active = false;
    bool _authenticated = false;
};
