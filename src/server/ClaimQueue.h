#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class GameStore;

// Scores that rank only once their replay has been played back: the queue of pending claims
// in the database (so that any server process on it can take one, and a restarted one
// resumes what was left), each claim's outcome, and the records verified replays ended on.
// Throws SqlError when the database fails.
class ClaimQueue {
  public:
    static constexpr const char* PENDING = "pending";
    static constexpr const char* VERIFIED = "verified";
    static constexpr const char* UNVERIFIED = "unverified";
    // A player's decided claims kept for it to read back; older ones are removed.
    static constexpr int KEPT_PER_PLAYER = 20;
    // The records of a player's verified replays a new replay may start from.
    static constexpr int STATES_PER_PLAYER = 32;

    struct Claim {
        std::int64_t id = 0;
        std::int64_t playerId = 0;
        std::int64_t seq = 0;        // its place among the player's claims, in the order sent
        std::int64_t bestLevel = 0;  // 0: not claimed
        std::int64_t survival = 0;
        std::int64_t reportedAt = 0;
        std::string status;
        std::string reason;
        std::string replay;  // base64; only in what Take returns
        std::int64_t attempts = 0;
    };
    enum class Submitted { Queued, PlayerFull, QueueFull };

    explicit ClaimQueue(GameStore& store) : _store(store) {}

    // Queues a claim unless the player already has `perPlayer` pending or the queue holds
    // `total`. `id` is the new claim's.
    Submitted Submit(std::int64_t player, std::int64_t bestLevel, std::int64_t survival,
                     const std::string& replay, std::int64_t now, int perPlayer, int total,
                     std::int64_t& id);
    // The oldest pending claim nobody holds, now held until `leaseUntil` (a worker that dies
    // lets it go when that passes).
    std::optional<Claim> Take(std::int64_t now, std::int64_t leaseUntil);
    // Lets a held claim go, to be taken again from `until` on, as if it had not been taken.
    void Release(std::int64_t id, std::int64_t until);
    // Whether a claim the player sent before `claim` is still pending (the record `claim`
    // starts from may be the one that one ends on).
    bool HasEarlierPending(const Claim& claim);
    // The replay reached the claim: its values rank (reached when they were reported), and
    // `endRecordHash` (SHA-256 of the record it ended on, empty for none) may start the next.
    // `endClockTicks`: the latest local time the replay read, where the next one's clock may
    // start.
    void Verify(const Claim& claim, const std::string& endRecordHash, std::int64_t week,
                std::int64_t now, std::int64_t endClockTicks = 0);
    void Refuse(std::int64_t id, const std::string& reason);
    bool IsVerifiedState(std::int64_t player, const std::string& recordHash);
    // The latest local time the verified replay that ended on `recordHash` read (0 when it was
    // verified before that was kept); none when no verified replay of the player ended on it.
    std::optional<std::int64_t> VerifiedClock(std::int64_t player, const std::string& recordHash);
    // The player's newest claims, newest first.
    std::vector<Claim> Claims(std::int64_t player, int limit);
    std::int64_t PendingCount();

  private:
    GameStore& _store;
};
