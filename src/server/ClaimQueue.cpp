/*
 * Keeps score claims in the database and moves them from pending to one of two final states.
 * Submit inserts a pending row and Take leases one to a worker; then Release gives it back, or
 * Verify or Refuse decides it. These updates match only pending rows, so a second outcome that
 * comes late changes nothing. Verify also records the state a replay ended on, which
 * IsVerifiedState and VerifiedClock look up. Work of several statements runs in one transaction
 * under the store's lock.
 */
#include "server/ClaimQueue.h"

#include "server/GameStore.h"
#include "server/SqlDatabase.h"
#include "server/TokenCrypto.h"

namespace {

constexpr std::uint64_t kIdBound = 1ull << 53;  // read exactly by a page's JavaScript

// Reads the single number of an aggregate query, which yields one row even when nothing matches; a
// query that may return no row would make at(0) throw.
std::int64_t Count(SqlDatabase& database, std::string_view sql,
                   const std::vector<SqlValue>& params) {
    return SqlInt(database.Execute(sql, params).rows.at(0).at(0));
}

// Runs `work` in one transaction.
template <class Work>
void Transaction(SqlDatabase& database, Work&& work) {
    // Begin stays outside the try, so a transaction that never opened is not rolled back. A `work`
    // that returns early still commits what it did up to then.
    database.Begin();
    try {
        work();
        database.Commit();
    } catch (...) {
        database.Rollback();
        throw;
    }
}

}  // namespace

ClaimQueue::Submitted ClaimQueue::Submit(std::int64_t player, std::int64_t bestLevel,
                                         std::int64_t survival, const std::string& replay,
                                         std::int64_t now, int perPlayer, int total,
                                         std::int64_t& id) {
    // The 1 added keeps 0, the default of Claim::id, from being drawn. The id is set before the
    // limits are checked, so it names a row only when the result is Queued.
    id = static_cast<std::int64_t>(1 + TokenCrypto::RandomBelow(kIdBound - 1));
    return _store.Locked([&](SqlDatabase& database) {
        Submitted result = Submitted::Queued;
        Transaction(database, [&] {
            // The limits are counted in the transaction that inserts. The player's own limit comes
            // first, so a player at both limits gets PlayerFull. With perPlayer 3, a player with 3
            // pending is turned away.
            if (Count(database,
                      "SELECT COUNT(*) FROM score_claims WHERE player_id = ? AND status = ?",
                      {player, std::string(PENDING)}) >= perPlayer) {
                result = Submitted::PlayerFull;
                return;
            }
            if (Count(database, "SELECT COUNT(*) FROM score_claims WHERE status = ?",
                      {std::string(PENDING)}) >= total) {
                result = Submitted::QueueFull;
                return;
            }
            // The numbering never falls back, because the clean-up below spares the row with the
            // highest seq. A player's first claim gets 1.
            const std::int64_t seq =
                1 + Count(database,
                          "SELECT COALESCE(MAX(seq), 0) FROM score_claims WHERE player_id = ?",
                          {player});
            // A lease_until of 0 has already run out, so Take can pick the new claim at once.
            database.Execute(
                "INSERT INTO score_claims (id, player_id, seq, best_level, survival, reported_at, "
                "status, reason, replay, lease_until, attempts) VALUES (?, ?, ?, ?, ?, ?, ?, '', "
                "?, 0, 0)",
                {id, player, seq, bestLevel, survival, now, std::string(PENDING), replay});
            // What a player reads back stays short.
            database.Execute(
                "DELETE FROM score_claims WHERE player_id = ? AND status <> ? AND id NOT IN "
                "(SELECT id FROM score_claims WHERE player_id = ? ORDER BY seq DESC LIMIT ?)",
                {player, std::string(PENDING), player, std::int64_t{KEPT_PER_PLAYER}});
        });
        return result;
    });
}

// Picking and leasing are one statement. The status stays pending while a claim is held, and only
// lease_until keeps others off it. The attempts returned include this take, so a first take
// reports 1.
std::optional<ClaimQueue::Claim> ClaimQueue::Take(std::int64_t now, std::int64_t leaseUntil) {
    return _store.Locked([&](SqlDatabase& database) -> std::optional<Claim> {
        // The outer conditions are checked again on the row itself, so of two servers that
        // picked the same claim only one takes it.
        const SqlResult taken = database.Execute(
            "UPDATE score_claims SET lease_until = ?, attempts = attempts + 1 "
            "WHERE status = ? AND lease_until <= ? AND id = (SELECT id FROM score_claims "
            "WHERE status = ? AND lease_until <= ? ORDER BY reported_at, seq, id LIMIT 1) "
            "RETURNING id, player_id, best_level, survival, reported_at, replay, attempts, seq",
            {leaseUntil, std::string(PENDING), now, std::string(PENDING), now});
        // No row means that no claim was free or that another server won the one picked, so it
        // does not prove the queue empty.
        if (taken.rows.empty()) return {};
        const auto& row = taken.rows[0];
        Claim claim;
        claim.id = SqlInt(row[0]);
        claim.playerId = SqlInt(row[1]);
        claim.bestLevel = SqlInt(row[2]);
        claim.survival = SqlInt(row[3]);
        claim.reportedAt = SqlInt(row[4]);
        claim.replay = SqlText(row[5]);
        claim.attempts = SqlInt(row[6]);
        claim.seq = SqlInt(row[7]);
        claim.status = PENDING;
        return claim;
    });
}

// Takes back the attempt that Take counted: 2 became 3 on taking and is 2 again here. Call it once
// per take, since a second call on a pending claim would subtract another.
void ClaimQueue::Release(std::int64_t id, std::int64_t until) {
    _store.Locked([&](SqlDatabase& database) {
        database.Execute(
            "UPDATE score_claims SET lease_until = ?, attempts = attempts - 1 WHERE id = ? AND "
            "status = ?",
            {until, id, std::string(PENDING)});
    });
}

// A claim held by another worker still counts, as its status is pending. `claim` needs its seq
// filled in, as Take does.
bool ClaimQueue::HasEarlierPending(const Claim& claim) {
    return _store.Locked([&](SqlDatabase& database) {
        return Count(database,
                     "SELECT COUNT(*) FROM score_claims WHERE player_id = ? AND status = ? AND "
                     "seq < ?",
                     {claim.playerId, std::string(PENDING), claim.seq}) > 0;
    });
}

// Marking the claim, ranking its scores and storing the end state commit together or not at all,
// so a failure halfway leaves the claim pending for another try.
void ClaimQueue::Verify(const Claim& claim, const std::string& endRecordHash, std::int64_t week,
                        std::int64_t now, std::int64_t endClockTicks) {
    _store.Locked([&](SqlDatabase& database) {
        Transaction(database, [&] {
            const SqlResult marked = database.Execute(
                "UPDATE score_claims SET status = ?, reason = '', replay = NULL, lease_until = 0 "
                "WHERE id = ? AND status = ?",
                {std::string(VERIFIED), claim.id, std::string(PENDING)});
            if (marked.affected != 1) return;  // decided elsewhere, or the player is gone
            if (claim.bestLevel > 0)
                GameStore::KeepBest(database, claim.playerId, "best_level", claim.bestLevel, week,
                                    claim.reportedAt);
            if (claim.survival > 0)
                GameStore::KeepBest(database, claim.playerId, "survival", claim.survival, week,
                                    claim.reportedAt);
            // Returning here still commits the outcome and the scores; only the end state is left
            // out.
            if (endRecordHash.empty()) return;
            // Ending on a known record again renews its verified_at, which protects it from the
            // clean-up below, and keeps the later clock: 500 stored and 300 new leaves 500.
            database.Execute(
                "INSERT INTO verified_states (player_id, record_hash, verified_at, clock_ticks) "
                "VALUES (?, ?, ?, ?) ON CONFLICT (player_id, record_hash) DO UPDATE SET "
                "verified_at = excluded.verified_at, clock_ticks = CASE WHEN excluded.clock_ticks "
                "> verified_states.clock_ticks THEN excluded.clock_ticks ELSE "
                "verified_states.clock_ticks END",
                {claim.playerId, endRecordHash, now, endClockTicks});
            database.Execute(
                "DELETE FROM verified_states WHERE player_id = ? AND record_hash NOT IN (SELECT "
                "record_hash FROM verified_states WHERE player_id = ? ORDER BY verified_at DESC, "
                "record_hash LIMIT ?)",
                {claim.playerId, claim.playerId, std::int64_t{STATES_PER_PLAYER}});
        });
    });
}

// The row stays, with its reason, for Claims to read back; only the replay is dropped.
void ClaimQueue::Refuse(std::int64_t id, const std::string& reason) {
    _store.Locked([&](SqlDatabase& database) {
        database.Execute(
            "UPDATE score_claims SET status = ?, reason = ?, replay = NULL, lease_until = 0 "
            "WHERE id = ? AND status = ?",
            {std::string(UNVERIFIED), reason, id, std::string(PENDING)});
    });
}

bool ClaimQueue::IsVerifiedState(std::int64_t player, const std::string& recordHash) {
    return _store.Locked([&](SqlDatabase& database) {
        return Count(database,
                     "SELECT COUNT(*) FROM verified_states WHERE player_id = ? AND record_hash = ?",
                     {player, recordHash}) > 0;
    });
}

// Unlike IsVerifiedState, this tells a stored clock of 0 from no such state. States removed by
// Verify's clean-up count as none.
std::optional<std::int64_t> ClaimQueue::VerifiedClock(std::int64_t player,
                                                      const std::string& recordHash) {
    return _store.Locked([&](SqlDatabase& database) -> std::optional<std::int64_t> {
        const SqlResult rows = database.Execute(
            "SELECT clock_ticks FROM verified_states WHERE player_id = ? AND record_hash = ?",
            {player, recordHash});
        if (rows.rows.empty()) return {};
        return SqlInt(rows.rows[0][0]);
    });
}

// Leaves seq, attempts and replay at their defaults, so these claims are for display: with seq 0,
// HasEarlierPending would find nothing earlier.
std::vector<ClaimQueue::Claim> ClaimQueue::Claims(std::int64_t player, int limit) {
    return _store.Locked([&](SqlDatabase& database) {
        const SqlResult rows = database.Execute(
            "SELECT id, best_level, survival, reported_at, status, reason FROM score_claims "
            "WHERE player_id = ? ORDER BY seq DESC LIMIT ?",
            {player, static_cast<std::int64_t>(limit)});
        std::vector<Claim> claims;
        for (const auto& row : rows.rows) {
            Claim claim;
            claim.id = SqlInt(row[0]);
            claim.playerId = player;
            claim.bestLevel = SqlInt(row[1]);
            claim.survival = SqlInt(row[2]);
            claim.reportedAt = SqlInt(row[3]);
            claim.status = SqlText(row[4]);
            claim.reason = SqlText(row[5]);
            claims.push_back(std::move(claim));
        }
        return claims;
    });
}

// Claims under a lease are included.
std::int64_t ClaimQueue::PendingCount() {
    return _store.Locked([&](SqlDatabase& database) {
        return Count(database, "SELECT COUNT(*) FROM score_claims WHERE status = ?",
                     {std::string(PENDING)});
    });
}
