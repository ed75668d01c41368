#pragma once
#include <cstdint>
#include <string>

// The data folder's replays/: every window session is recorded there, the newest kept.
class ReplayFolder {
  public:
    static constexpr size_t kKept = 20;
    static constexpr uint64_t kMaxBytes = 64ull << 20;  // all of them together

    // A new file's path for a session starting at local time `ticks` (the folder is made).
    // Empty, with `why`, when the folder cannot be made.
    static std::string NewSession(const std::string& dataFolder, int64_t ticks, std::string& why);
    // Removes the oldest sessions past kKept or past kMaxBytes together, never `keep`.
    static void Prune(const std::string& folder, const std::string& keep);
};
