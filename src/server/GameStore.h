#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "server/ConnectionPool.h"
#include "server/SqlDatabase.h"

// Everything the API keeps, as queries over one SqlDatabase: players and their device
// tokens, link codes, the saved record, scores per board and week, achievement progress.
// Tokens and link codes are kept only as SHA-256 digests. Each call holds one connection of
// the pool for its whole length (calls on one connection run in turn). Throws SqlError when
// the database fails.
class GameStore {
  public:
    static constexpr std::int64_t kAllTime = -1;  // the week of the all-time board
    static constexpr std::int64_t kLinkCodeSeconds = 600;

    struct Credentials {
        std::int64_t playerId = 0;
        std::string token;
    };
    struct Player {
        std::int64_t id = 0;
        std::string name;
        std::int64_t createdAt = 0;
    };
    struct Record {
        std::int64_t version = 0;
        std::string xml;
        std::int64_t updatedAt = 0;
    };
    struct Entry {
        std::int64_t rank = 0;
        std::int64_t playerId = 0;
        std::string name;
        std::int64_t value = 0;
    };
    struct Board {
        std::vector<Entry> top;
        std::optional<Entry> player;  // the asking player's own entry, when it has one
        std::vector<Entry> around;    // up to five entries centred on the player's
    };
    struct Achievement {
        std::string id;
        std::int64_t progress = 0;
        std::int64_t updatedAt = 0;
    };

    explicit GameStore(std::unique_ptr<SqlDatabase> database);
    // Connections to one database, all used side by side.
    explicit GameStore(std::vector<std::unique_ptr<SqlDatabase>> connections);

    std::string Kind() const { return _database->Kind(); }
    std::size_t Connections() const { return _database.Size(); }
    std::int64_t SchemaVersion();

    Credentials CreatePlayer(std::int64_t now);
    // The player a token belongs to, or nothing for a malformed, unknown or revoked token.
    std::optional<std::int64_t> Authenticate(const std::string& token);
    std::optional<Player> FindPlayer(std::int64_t id);
    void SetName(std::int64_t id, const std::string& name);
    // Signs one device out: `token` stops working, the player's other tokens do not.
    void RevokeToken(const std::string& token);
    // Removes the player and everything kept for it (tokens, codes, record, scores).
    void DeletePlayer(std::int64_t id);
    // A fresh one-time code (any earlier one of the player's stops working).
    std::string CreateLinkCode(std::int64_t id, std::int64_t now);
    // A new token for the code's player; the code is used up. Nothing for an unknown,
    // used or expired code.
    std::optional<Credentials> RedeemLinkCode(const std::string& code, std::int64_t now);

    std::optional<Record> FindRecord(std::int64_t id);
    // Stores `xml` when the stored record is still at `baseVersion` (0: none stored yet);
    // returns the version now stored, which equals the old one when the put was refused.
    std::int64_t PutRecord(std::int64_t id, std::int64_t baseVersion, const std::string& xml,
                           std::int64_t now, bool& stored);

    // Keeps `value` as the best of all time and of `week` when it beats them; returns the best
    // of all time.
    std::int64_t ReportScore(std::int64_t id, const std::string& board, std::int64_t value,
                             std::int64_t week, std::int64_t now);
    Board Leaderboard(const std::string& board, std::int64_t week, int limit,
                      std::optional<std::int64_t> playerId);

    // Keeps the higher progress; returns what is kept.
    std::int64_t ReportAchievement(std::int64_t id, const std::string& achievement,
                                   std::int64_t progress, std::int64_t now);
    std::vector<Achievement> Achievements(std::int64_t id);

    // Runs `work` on the connection under the store's lock: for the queries other classes keep
    // (ClaimQueue).
    template <class Work>
    auto Locked(Work&& work) {
        std::lock_guard lock(_database);
        return work(_database.Held());
    }
    // The upsert of ReportScore with its band counts, inside the caller's transaction.
    static void KeepBest(SqlDatabase& database, std::int64_t id, const std::string& board,
                         std::int64_t value, std::int64_t week, std::int64_t reachedAt);
    // Spends one request of `bucket`'s allowance, shared by every process on the database (a
    // token bucket kept as the time it is full again): one request comes back every
    // `intervalUs`, and at most `capacityUs` (the burst times the interval) may be spent ahead.
    // Returns 0 when the request may go on, else the microseconds until one may.
    std::int64_t TakeRateToken(const std::string& bucket, std::int64_t nowUs,
                               std::int64_t intervalUs, std::int64_t capacityUs);

  private:
    // A change of `players` in the count of one band of one board's week.
    struct BandCount {
        std::string board;
        std::int64_t week;
        std::int64_t band;
        std::int64_t players;
    };
    static void CountInBands(SqlDatabase& database, std::vector<BandCount> counts);
    Credentials IssueToken(std::int64_t playerId, std::int64_t now);
    std::vector<Entry> Entries(const std::string& board, std::int64_t week, int limit,
                               std::int64_t offset);

    ConnectionPool _database;  // lock it for a call; `->` is then the call's connection
    std::atomic<std::int64_t> _rateSweepAtUs{0};  // when the buckets full again are next deleted
};
