#pragma once
#include <cstdint>
#include <string>

// Plays one replay back in a child process: the game's own binary (built from the same
// sources as the server), headless, as fast as it goes, under a CPU-time, memory and wall
// limit and at a lower priority than the server's requests. A hostile replay that crashes,
// hangs or fills the memory of the game ends only that child.
class ReplayPlayback {
  public:
    struct Limits {
        int cpuSeconds = 60;
        int wallSeconds = 90;
        std::uint64_t memoryBytes = 1ull << 30;  // 0: none (sanitizer builds reserve more)
        int nice = 10;
    };
    struct Outcome {
        bool played = false;         // the game ran to the end of the replay and told its outcome
        bool matches = false;        // every second's world was the one the replay holds
        std::int64_t level = 0;      // the record's CurrentLevel at the end
        std::int64_t highScore = 0;  // the record's survival best at the end
        std::string endRecord;       // the record as the replay left it
        std::string problem;         // why it did not play, when it did not
        bool serverFault = false;    // it did not play for the server's own reason
    };

    // `game`: the game's binary; `workFolder`: where the replay is written for it.
    ReplayPlayback(std::string game, std::string workFolder, Limits limits);

    Outcome Play(const std::string& replay) const;
    // Reads "level N, coins N, best score N" from the game's outcome line.
    static bool ParseOutcome(const std::string& out, std::int64_t& level, std::int64_t& best);

  private:
    std::string _game;
    std::string _folder;
    Limits _limits;
};
