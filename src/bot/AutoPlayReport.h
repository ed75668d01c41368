#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <vector>

// What the bot played: one record per run and the totals, as summary lines.
class AutoPlayReport {
  public:
    enum class Outcome : uint8_t { Cleared, Lost, Unfinished };
    enum class Mode : uint8_t { Normal, Boss, Survival };

    struct Run {
        int number = 0;
        int level = 0;  // as shown to the player (CurrentLevel + 1)
        Outcome outcome = Outcome::Unfinished;
        float time = 0.f;  // seconds played (status PLAYING)
        int ballsBurst = 0;
        int coinsPicked = 0;    // coins the cannon collected
        int coinsRewarded = 0;  // coins the end-of-run dialogs paid (bonus, x2)
        bool secondChance = false;
        int score = 0;  // survival runs (no level)
        // What the run started with, for the balance report.
        Mode mode = Mode::Normal;
        int cannon = 0;
        int fireSpeed = 0;
        float firePower = 0.f;
        int upgradesBought = 0;  // by the bot before this run
        int coinsSpent = 0;      // on those upgrades
        double startedAt = 0.0;  // seconds since the bot started
    };

    struct Totals {
        double seconds = 0.0;  // game seconds the bot ran
        int levelReached = 1;  // the level to be played next
        int coinsStart = 0, coinsEnd = 0, coinsSpent = 0;
        int speedBought = 0, powerBought = 0;
        int fireSpeed = 0;
        float firePower = 0.f;
        int cannon = 0;  // selected at the end
        int cannonsBought = 0;
        int videosShown = 0, rewardsPaid = 0;  // rewarded videos over the whole session
    };

    // Lines go to `out` as they come (null: kept only).
    explicit AutoPlayReport(std::FILE* out = stdout) : _out(out) {}

    void AddRun(const Run& run);
    // A line about a reward collected between runs (the calendar, the idle earnings).
    void AddNote(const char* note);
    // The last line, with the totals of every run.
    void Finish(const Totals& totals);

    const std::vector<Run>& runs() const { return _runs; }
    const Totals& totals() const { return _totals; }
    int cleared() const;
    int lost() const;
    // The lines written so far, in order.
    const std::vector<char>& text() const { return _text; }

    static const char* OutcomeName(Outcome outcome);
    static const char* ModeName(Mode mode);
    static int FormatRun(const Run& run, char* buffer, size_t size);
    int FormatTotals(const Totals& totals, char* buffer, size_t size) const;

  private:
    void Write(const char* line, int length, size_t size);

    std::FILE* _out;
    std::vector<Run> _runs;
    Totals _totals;
    std::vector<char> _text;
};
