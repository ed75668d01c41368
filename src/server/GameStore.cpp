/*
 * Runs the queries behind players, tokens, link codes, records, scores, achievements and rate
 * limits. The pool's lock is held while a call talks to its connection through `_database->`;
 * helpers such as IssueToken and Entries take no lock and rely on their caller's. Multi-step
 * changes such as CreatePlayer and DeletePlayer run between Begin and Commit, and roll back and
 * rethrow on an exception. Score changes pass through CountInBands, which keeps a player count per
 * band in step with the scores, so that Leaderboard can rank a player without counting the whole
 * board.
 */
#include "server/GameStore.h"

#include <algorithm>
#include <tuple>

#include "server/InputRules.h"
#include "server/ScoreBands.h"
#include "server/TokenCrypto.h"

namespace {

// In hex these are 16 characters of id and 64 of secret. Authenticate derives the accepted lengths
// from both constants, so changing either one makes it refuse the tokens already issued.
constexpr std::size_t kTokenIdBytes = 8;
constexpr std::size_t kSecretBytes = 32;
// Ids stay below 2^53 so a page's JavaScript reads them exactly.
constexpr std::uint64_t kIdBound = 1ull << 53;

// Uses the last five decimal digits without leading zeros: id 1234500042 gives "Player 42". Two
// players can therefore share a default name.
std::string DefaultName(std::int64_t id) { return "Player " + std::to_string(id % 100000); }

}  // namespace

namespace {

// A unique_ptr cannot be copied out of a braced initializer list, so the one-element vector is
// built by moving the connection in.
std::vector<std::unique_ptr<SqlDatabase>> One(std::unique_ptr<SqlDatabase> database) {
    std::vector<std::unique_ptr<SqlDatabase>> connections;
    connections.push_back(std::move(database));
    return connections;
}

}  // namespace

GameStore::GameStore(std::unique_ptr<SqlDatabase> database) : _database(One(std::move(database))) {}

GameStore::GameStore(std::vector<std::unique_ptr<SqlDatabase>> connections)
    : _database(std::move(connections)) {}

std::int64_t GameStore::SchemaVersion() {
    std::lock_guard lock(_database);
    // MAX without GROUP BY yields one row even for an empty table. The checked `at` calls throw,
    // rather than read out of range, if the result has no row or column.
    return SqlInt(
        _database->Execute("SELECT MAX(version) FROM schema_migrations").rows.at(0).at(0));
}

// Takes no lock and opens no transaction: the caller holds the lock, and wraps this in its own
// transaction so that the token appears together with the change it belongs to.
GameStore::Credentials GameStore::IssueToken(std::int64_t playerId, std::int64_t now) {
    const std::string id = TokenCrypto::RandomHex(kTokenIdBytes);
    const std::string secret = TokenCrypto::RandomHex(kSecretBytes);
    // Only the digest of the secret is stored, so the full token exists just in the value returned
    // here and cannot be rebuilt from the table later.
    _database->Execute(
        "INSERT INTO tokens (id, player_id, secret_hash, created_at) VALUES (?, ?, ?, ?)",
        {id, playerId, TokenCrypto::Sha256Hex(secret), now});
    return {playerId, id + "." + secret};
}

GameStore::Credentials GameStore::CreatePlayer(std::int64_t now) {
    std::lock_guard lock(_database);
    // The added 1 keeps the id off zero, and the bound is lowered by 1 to match, so the highest id
    // is still below kIdBound.
    const auto id = static_cast<std::int64_t>(1 + TokenCrypto::RandomBelow(kIdBound - 1));
    _database->Begin();
    try {
        _database->Execute("INSERT INTO players (id, name, created_at) VALUES (?, NULL, ?)",
                           {id, now});
        // The player row goes in first because the token refers to it. Both share one transaction,
        // so a failure here leaves no player without a token to sign in with.
        Credentials credentials = IssueToken(id, now);
        _database->Commit();
        return credentials;
    } catch (...) {
        _database->Rollback();
        throw;
    }
}

std::optional<std::int64_t> GameStore::Authenticate(const std::string& token) {
    const std::size_t dot = token.find('.');
    // A token is 16 + 1 + 64 = 81 characters with its first dot at index 16. A missing dot gives
    // npos, which also fails the first test, so the substr calls below run only on a string of the
    // right shape.
    if (dot != kTokenIdBytes * 2 || token.size() != dot + 1 + kSecretBytes * 2) return {};
    const std::string id = token.substr(0, dot);
    const std::string secret = token.substr(dot + 1);
    if (!TokenCrypto::IsLowerHex(id) || !TokenCrypto::IsLowerHex(secret)) return {};
    // Hashing comes before the lock, so neither malformed tokens nor the digest work occupy a
    // connection.
    const std::string digest = TokenCrypto::Sha256Hex(secret);
    std::lock_guard lock(_database);
    const SqlResult found =
        _database->Execute("SELECT player_id, secret_hash FROM tokens WHERE id = ?", {id});
    if (found.rows.empty()) return {};
    // The row is looked up by the id half, and the digest of the secret half is then compared in
    // constant time, so the duration does not tell how much of it matched.
    if (!TokenCrypto::ConstantTimeEqual(digest, SqlText(found.rows[0][1]))) return {};
    return SqlInt(found.rows[0][0]);
}

std::optional<GameStore::Player> GameStore::FindPlayer(std::int64_t id) {
    std::lock_guard lock(_database);
    const SqlResult found =
        _database->Execute("SELECT id, name, created_at FROM players WHERE id = ?", {id});
    if (found.rows.empty()) return {};
    const auto& row = found.rows[0];
    Player player{SqlInt(row[0]), SqlText(row[1]), SqlInt(row[2])};
    // CreatePlayer stores no name. The default is filled into the answer only and the row is left
    // as it is, so a name set later simply takes over.
    if (player.name.empty()) player.name = DefaultName(player.id);
    return player;
}

// An unknown id matches no row, and the call returns without an error. Storing an empty name
// brings the default name back in FindPlayer and Leaderboard.
void GameStore::SetName(std::int64_t id, const std::string& name) {
    std::lock_guard lock(_database);
    _database->Execute("UPDATE players SET name = ? WHERE id = ?", {name, id});
}

void GameStore::RevokeToken(const std::string& token) {
    const std::size_t dot = token.find('.');
    // Text without a dot has no id part and is ignored. Revoking the same token twice is harmless:
    // the second DELETE matches no row.
    if (dot == std::string::npos) return;
    std::lock_guard lock(_database);
    _database->Execute("DELETE FROM tokens WHERE id = ?", {token.substr(0, dot)});
}

void GameStore::DeletePlayer(std::int64_t id) {
    std::lock_guard lock(_database);
    _database->Begin();
    try {
        // The scores have to be read before they are deleted, because their values tell which band
        // counts to lower. Each score row gives one -1, so a player with an all-time and a weekly
        // row on one board yields two.
        std::vector<BandCount> counts;
        for (const auto& row :
             _database->Execute("SELECT board, week, value FROM scores WHERE player_id = ?", {id})
                 .rows)
            counts.push_back(
                {SqlText(row[0]), SqlInt(row[1]), ScoreBands::BandOf(SqlInt(row[2])), -1});
        CountInBands(_database.Held(), std::move(counts));
        // Children first, so no engine's foreign-key setting is relied on.
        for (const char* sql :
             {"DELETE FROM tokens WHERE player_id = ?",
              "DELETE FROM link_codes WHERE player_id = ?",
              "DELETE FROM records WHERE player_id = ?", "DELETE FROM scores WHERE player_id = ?",
              "DELETE FROM achievements WHERE player_id = ?",
              "DELETE FROM score_claims WHERE player_id = ?",
              "DELETE FROM verified_states WHERE player_id = ?",
              "DELETE FROM players WHERE id = ?"})
            _database->Execute(sql, {id});
        // The lowered counts and the deletes become visible together, so the bands do not count a
        // player whose scores are gone, or the reverse.
        _database->Commit();
    } catch (...) {
        _database->Rollback();
        throw;
    }
}

std::string GameStore::CreateLinkCode(std::int64_t id, std::int64_t now) {
    std::string code;
    // One random index is drawn per character. The code is complete before the lock is taken, so
    // no connection is held meanwhile.
    for (int i = 0; i < InputRules::kLinkCodeLength; ++i)
        code += InputRules::kLinkCodeAlphabet[TokenCrypto::RandomBelow(
            InputRules::kLinkCodeAlphabet.size())];
    std::lock_guard lock(_database);
    _database->Begin();
    try {
        // Drops the player's earlier code and, in passing, the expired codes of all players, which
        // keeps the table from filling with codes nobody redeemed.
        _database->Execute("DELETE FROM link_codes WHERE player_id = ? OR expires_at <= ?",
                           {id, now});
        // A code made at now = 1000 expires at 1600. RedeemLinkCode accepts it at 1599 but not at
        // 1600, the same moment from which the DELETE above counts it as expired.
        _database->Execute(
            "INSERT INTO link_codes (code_hash, player_id, expires_at) VALUES (?, ?, ?)",
            {TokenCrypto::Sha256Hex(code), id, now + kLinkCodeSeconds});
        _database->Commit();
    } catch (...) {
        _database->Rollback();
        throw;
    }
    // Returned only after the commit, and the one place the plain code is available, since the
    // table keeps its digest.
    return code;
}

std::optional<GameStore::Credentials> GameStore::RedeemLinkCode(const std::string& code,
                                                                std::int64_t now) {
    std::lock_guard lock(_database);
    _database->Begin();
    try {
        // One statement takes the code, so two devices racing for it cannot both win.
        const SqlResult taken = _database->Execute(
            "DELETE FROM link_codes WHERE code_hash = ? RETURNING player_id, expires_at",
            {TokenCrypto::Sha256Hex(code)});
        std::optional<Credentials> credentials;
        // An expired code yields no token, yet its row has been deleted and the commit below makes
        // that final. If IssueToken throws instead, the rollback restores the code and it can be
        // tried again.
        if (!taken.rows.empty() && SqlInt(taken.rows[0][1]) > now)
            credentials = IssueToken(SqlInt(taken.rows[0][0]), now);
        _database->Commit();
        return credentials;
    } catch (...) {
        _database->Rollback();
        throw;
    }
}

std::optional<GameStore::Record> GameStore::FindRecord(std::int64_t id) {
    std::lock_guard lock(_database);
    const SqlResult found = _database->Execute(
        "SELECT version, xml, updated_at FROM records WHERE player_id = ?", {id});
    // No row means the player has saved nothing yet, which corresponds to base version 0 in
    // PutRecord.
    if (found.rows.empty()) return {};
    return Record{SqlInt(found.rows[0][0]), SqlText(found.rows[0][1]), SqlInt(found.rows[0][2])};
}

std::int64_t GameStore::PutRecord(std::int64_t id, std::int64_t baseVersion, const std::string& xml,
                                  std::int64_t now, bool& stored) {
    std::lock_guard lock(_database);
    // The version check is part of the write itself, so two servers on one database cannot
    // both accept a put based on the same version.
    const SqlResult written =
        baseVersion == 0
            ? _database->Execute(
                  "INSERT INTO records (player_id, version, xml, updated_at) VALUES (?, 1, ?, ?) "
                  "ON CONFLICT (player_id) DO NOTHING",
                  {id, xml, now})
            : _database->Execute(
                  "UPDATE records SET version = version + 1, xml = ?, updated_at = ? "
                  "WHERE player_id = ? AND version = ?",
                  {xml, now, id, baseVersion});
    // A refused write touches no row: the INSERT meets an existing record, or the UPDATE finds
    // another version. With version 3 stored, base 3 writes version 4, while base 2 or base 0
    // changes nothing.
    stored = written.affected == 1;
    if (stored) return baseVersion + 1;
    // The refused caller gets the version to fetch and merge against. It is 0 when there is no
    // record at all, as when a base above 0 is sent for a player without one.
    const SqlResult current =
        _database->Execute("SELECT version FROM records WHERE player_id = ?", {id});
    return current.rows.empty() ? 0 : SqlInt(current.rows[0][0]);
}

std::int64_t GameStore::ReportScore(std::int64_t id, const std::string& board, std::int64_t value,
                                    std::int64_t week, std::int64_t now) {
    std::lock_guard lock(_database);
    _database->Begin();
    try {
        KeepBest(_database.Held(), id, board, value, week, now);
        // Reads back the all-time row inside the same transaction, so the answer includes this
        // report. With 900 stored and 700 reported it is 900, even if 700 was the best of its
        // week.
        const SqlResult best = _database->Execute(
            "SELECT value FROM scores WHERE player_id = ? AND board = ? AND week = ?",
            {id, board, kAllTime});
        _database->Commit();
        return best.rows.empty() ? value : SqlInt(best.rows[0][0]);
    } catch (...) {
        _database->Rollback();
        throw;
    }
}

void GameStore::KeepBest(SqlDatabase& database, std::int64_t id, const std::string& board,
                         std::int64_t value, std::int64_t week, std::int64_t reachedAt) {
    // One player's reports are taken in turn (the row stays locked to the commit), so the
    // value each one replaces is the one it read, and the band counts follow exactly.
    database.Execute("UPDATE players SET created_at = created_at WHERE id = ?", {id});
    std::vector<BandCount> counts;
    // The two rows are judged apart: a value can be the best of the week without beating the
    // all-time one. If `week` is itself kAllTime, the second round finds the value just written
    // and skips it, so nothing is counted twice.
    for (const std::int64_t w : {kAllTime, week}) {
        const SqlResult old = database.Execute(
            "SELECT value FROM scores WHERE player_id = ? AND board = ? AND week = ?",
            {id, board, w});
        // An equal value is skipped too, which keeps the earlier reached_at. That time decides
        // ties on the board, so repeating a score must not move the player behind others.
        if (!old.rows.empty() && SqlInt(old.rows[0][0]) >= value) continue;
        database.Execute(
            "INSERT INTO scores (player_id, board, week, value, reached_at) "
            "VALUES (?, ?, ?, ?, ?) ON CONFLICT (player_id, board, week) DO UPDATE "
            "SET value = excluded.value, reached_at = excluded.reached_at "
            "WHERE excluded.value > scores.value",
            {id, board, w, value, reachedAt});
        // The player enters the new value's band and, if it had a score before, leaves the old
        // one's. When both values lie in one band the +1 and -1 cancel in CountInBands; a first
        // score adds only the +1.
        counts.push_back({board, w, ScoreBands::BandOf(value), 1});
        if (!old.rows.empty())
            counts.push_back({board, w, ScoreBands::BandOf(SqlInt(old.rows[0][0])), -1});
    }
    CountInBands(database, std::move(counts));
}

void GameStore::CountInBands(SqlDatabase& database, std::vector<BandCount> counts) {
    // Every transaction changes the counts in one order, so two cannot each wait on a row the
    // other holds.
    std::sort(counts.begin(), counts.end(), [](const BandCount& a, const BandCount& b) {
        // Sorting on the full key also brings changes to the same band next to each other, which
        // the merging loop below depends on.
        return std::tie(a.board, a.week, a.band) < std::tie(b.board, b.week, b.band);
    });
    // Adds up each run of equal keys and writes it once. The inner loop advances `i` to the run's
    // last element, which has the same key, so `counts[i]` still names the right band afterwards.
    // For example, +1 and -1 on one band sum to 0 and cause no write.
    for (std::size_t i = 0; i < counts.size(); ++i) {
        std::int64_t players = counts[i].players;
        while (i + 1 < counts.size() && counts[i + 1].board == counts[i].board &&
               counts[i + 1].week == counts[i].week && counts[i + 1].band == counts[i].band)
            players += counts[++i].players;
        if (players == 0) continue;
        // The first change to a band creates its row; later ones are added to the stored count
        // within the statement, so no count read earlier can overwrite another transaction's
        // change.
        database.Execute(
            "INSERT INTO score_bands (board, week, band, players) VALUES (?, ?, ?, ?) "
            "ON CONFLICT (board, week, band) DO UPDATE "
            "SET players = score_bands.players + excluded.players",
            {counts[i].board, counts[i].week, counts[i].band, players});
    }
}

std::vector<GameStore::Entry> GameStore::Entries(const std::string& board, std::int64_t week,
                                                 int limit, std::int64_t offset) {
    // The caller holds the lock. Sorting by value, then time reached, then player id leaves no two
    // rows equal, so the order is fixed and agrees with the one Leaderboard ranks by.
    const SqlResult rows = _database->Execute(
        "SELECT s.player_id, p.name, s.value FROM scores s JOIN players p ON p.id = s.player_id "
        "WHERE s.board = ? AND s.week = ? ORDER BY s.value DESC, s.reached_at ASC, "
        "s.player_id ASC LIMIT ? OFFSET ?",
        {board, week, static_cast<std::int64_t>(limit), offset});
    std::vector<Entry> entries;
    entries.reserve(rows.rows.size());
    for (const auto& row : rows.rows) {
        // The size is read before the entry is appended, so with offset 0 the first row gets rank
        // 1. Tied players get successive ranks, not a shared one.
        Entry entry{offset + static_cast<std::int64_t>(entries.size()) + 1, SqlInt(row[0]),
                    SqlText(row[1]), SqlInt(row[2])};
        if (entry.name.empty()) entry.name = DefaultName(entry.playerId);
        entries.push_back(std::move(entry));
    }
    return entries;
}

GameStore::Board GameStore::Leaderboard(const std::string& board, std::int64_t week, int limit,
                                        std::optional<std::int64_t> playerId) {
    std::lock_guard lock(_database);
    Board result;
    result.top = Entries(board, week, limit, 0);
    // Without a player, or when it has no score on this board and week, only `top` is filled;
    // `player` and `around` stay empty.
    if (!playerId) return result;
    const SqlResult mine = _database->Execute(
        "SELECT value, reached_at FROM scores WHERE player_id = ? AND board = ? AND week = ?",
        {*playerId, board, week});
    if (mine.rows.empty()) return result;
    const std::int64_t value = SqlInt(mine.rows[0][0]);
    const std::int64_t reached = SqlInt(mine.rows[0][1]);
    // Ranked as the board orders: higher value first, then who reached it first. Those ahead
    // are the counts of the bands above the player's, and inside its band those with a higher
    // value and its ties reached first: the cost is one band's, at any rank.
    const std::int64_t band = ScoreBands::BandOf(value);
    // The three counts do not overlap, as HighestInBand caps the second one at the end of the
    // player's band. With 40 players in higher bands, 3 higher within the band and 1 earlier tie,
    // 44 are ahead and the rank is 45. COALESCE turns the empty sum of a player in the top band
    // into 0, and the CAST keeps the sum an integer of one type on either engine.
    const SqlResult ahead = _database->Execute(
        "SELECT (SELECT CAST(COALESCE(SUM(players), 0) AS BIGINT) FROM score_bands WHERE board = ? "
        "AND week = ? AND band > ?) + (SELECT COUNT(*) FROM scores WHERE board = ? AND week = ? "
        "AND value > ? AND value <= ?) + (SELECT COUNT(*) FROM scores WHERE board = ? AND week = "
        "? AND value = ? AND (reached_at, player_id) < (?, ?))",
        {board, week, band, board, week, value, ScoreBands::HighestInBand(value), board, week,
         value, reached, *playerId});
    const std::int64_t rank = SqlInt(ahead.rows.at(0).at(0)) + 1;
    // The neighbours are read from the player's own place in the index, not counted off from
    // the top: its ties first (in the order they were reached), then the values beyond them.
    // Up to two ahead, then the player and those behind, five in all.
    const SqlResult before = _database->Execute(
        "SELECT * FROM (SELECT s.player_id, p.name, s.value, s.reached_at FROM scores s JOIN "
        "players p ON p.id = s.player_id WHERE s.board = ? AND s.week = ? AND s.value = ? AND "
        "(s.reached_at, s.player_id) < (?, ?) ORDER BY s.reached_at DESC, s.player_id DESC LIMIT "
        "2) ties UNION ALL SELECT * FROM (SELECT s.player_id, p.name, s.value, s.reached_at FROM "
        "scores s JOIN players p ON p.id = s.player_id WHERE s.board = ? AND s.week = ? AND "
        "s.value > ? ORDER BY s.value ASC, s.reached_at DESC, s.player_id DESC LIMIT 2) higher",
        {board, week, value, reached, *playerId, board, week, value});
    // The >= makes the player's own row the first of its ties. Each half may return five rows
    // because a player with nobody ahead needs all five places filled from here; the surplus is
    // cut off below.
    const SqlResult after = _database->Execute(
        "SELECT * FROM (SELECT s.player_id, p.name, s.value, s.reached_at FROM scores s JOIN "
        "players p ON p.id = s.player_id WHERE s.board = ? AND s.week = ? AND s.value = ? AND "
        "(s.reached_at, s.player_id) >= (?, ?) ORDER BY s.reached_at ASC, s.player_id ASC LIMIT "
        "5) ties UNION ALL SELECT * FROM (SELECT s.player_id, p.name, s.value, s.reached_at FROM "
        "scores s JOIN players p ON p.id = s.player_id WHERE s.board = ? AND s.week = ? AND "
        "s.value < ? ORDER BY s.value DESC, s.reached_at ASC, s.player_id ASC LIMIT 5) lower",
        {board, week, value, reached, *playerId, board, week, value});
    // A union keeps no order: the rows are put in the board's order here.
    const auto inBoardOrder = [](const SqlResult& rows) {
        // Holds pointers into the result's rows, not copies, so `before` and `after` have to live
        // until the entries are built.
        std::vector<const std::vector<SqlValue>*> out;
        for (const auto& row : rows.rows) out.push_back(&row);
        std::sort(out.begin(), out.end(), [](const auto* a, const auto* b) {
            // Columns 2, 3 and 0 are value, reached_at and player_id. Negating the value puts the
            // higher one first while the other two stay ascending, so one tuple comparison gives
            // the board's order.
            return std::make_tuple(-SqlInt((*a)[2]), SqlInt((*a)[3]), SqlInt((*a)[0])) <
                   std::make_tuple(-SqlInt((*b)[2]), SqlInt((*b)[3]), SqlInt((*b)[0]));
        });
        return out;
    };
    // Builds an entry the way Entries does, default name included, so a player looks the same in
    // `top` and in `around`.
    const auto entry = [](const std::vector<SqlValue>& row, std::int64_t entryRank) {
        Entry made{entryRank, SqlInt(row[0]), SqlText(row[1]), SqlInt(row[2])};
        if (made.name.empty()) made.name = DefaultName(made.playerId);
        return made;
    };
    // Up to four rows arrive, two ties and two higher values. Sorted best first, the closest are
    // at the end, so the front is dropped: of 900, 800, 700, 700 the two ties at 700 remain.
    std::vector<const std::vector<SqlValue>*> nearest = inBoardOrder(before);
    if (nearest.size() > 2) nearest.erase(nearest.begin(), nearest.end() - 2);  // the two closest
    std::vector<const std::vector<SqlValue>*> behind = inBoardOrder(after);
    // `nearest` has at most two rows here, so the subtraction cannot wrap. Two ahead leave room
    // for three, the player and two behind; none ahead leaves room for all five. Near the bottom
    // of the board there may be fewer.
    if (behind.size() > 5 - nearest.size()) behind.resize(5 - nearest.size());
    // Counted and read apart, so a score reported in between may move the ranks by one; the
    // player's own entry is always the first one read from its place.
    const auto first = rank - static_cast<std::int64_t>(nearest.size());
    // The size of `around` before each append is the distance from the first rank. At rank 45 with
    // two ahead the ranks start at 43, and the player, third in line, gets 45 again.
    for (const auto* row : nearest)
        result.around.push_back(
            entry(*row, first + static_cast<std::int64_t>(result.around.size())));
    for (const auto* row : behind)
        result.around.push_back(
            entry(*row, first + static_cast<std::int64_t>(result.around.size())));
    // The player's entry is found by id, not by position, so `player` stays empty if its row was
    // deleted between the reads.
    for (const Entry& shown : result.around)
        if (shown.playerId == *playerId) result.player = shown;
    return result;
}

std::int64_t GameStore::ReportAchievement(std::int64_t id, const std::string& achievement,
                                          std::int64_t progress, std::int64_t now) {
    std::lock_guard lock(_database);
    // The condition sits in the upsert, so a lower or equal report changes neither progress nor
    // updated_at. With 30 stored, a report of 20 leaves 30, and the read below returns that.
    _database->Execute(
        "INSERT INTO achievements (player_id, id, progress, updated_at) VALUES (?, ?, ?, ?) "
        "ON CONFLICT (player_id, id) DO UPDATE SET progress = excluded.progress, "
        "updated_at = excluded.updated_at WHERE excluded.progress > achievements.progress",
        {id, achievement, progress, now});
    const SqlResult kept = _database->Execute(
        "SELECT progress FROM achievements WHERE player_id = ? AND id = ?", {id, achievement});
    return kept.rows.empty() ? progress : SqlInt(kept.rows[0][0]);
}

std::vector<GameStore::Achievement> GameStore::Achievements(std::int64_t id) {
    std::lock_guard lock(_database);
    // The explicit order makes the list come back the same way each time; a player without
    // achievements gets an empty list.
    const SqlResult rows = _database->Execute(
        "SELECT id, progress, updated_at FROM achievements WHERE player_id = ? ORDER BY id", {id});
    std::vector<Achievement> out;
    for (const auto& row : rows.rows)
        out.push_back({SqlText(row[0]), SqlInt(row[1]), SqlInt(row[2])});
    return out;
}

std::int64_t GameStore::TakeRateToken(const std::string& bucket, std::int64_t nowUs,
                                      std::int64_t intervalUs, std::int64_t capacityUs) {
    static constexpr std::int64_t kSweepEveryUs = 10 * 1000000LL;
    std::lock_guard lock(_database);
    // A bucket full again is the same as none, so any process may delete it; a sweep every
    // ten seconds keeps the table to the keys seen lately and each sweep short.
    std::int64_t sweepAt = _rateSweepAtUs.load();
    // The exchange succeeds for one thread of this process, which then sweeps; others that saw the
    // same time go on without waiting. The time starts at 0, so the first call normally sweeps.
    if (nowUs >= sweepAt && _rateSweepAtUs.compare_exchange_strong(sweepAt, nowUs + kSweepEveryUs))
        _database->ExecuteUnsynced("DELETE FROM rate_limits WHERE full_at < ?", {nowUs});
    // One statement reads and spends, so requests racing on several processes cannot spend
    // the same allowance twice. A refused request spends nothing.
    const SqlResult taken = _database->ExecuteUnsynced(
        "INSERT INTO rate_limits (bucket, full_at) VALUES (?, ?) ON CONFLICT (bucket) DO UPDATE "
        "SET full_at = (CASE WHEN rate_limits.full_at > ? THEN rate_limits.full_at ELSE ? END) "
        "+ ? WHERE (CASE WHEN rate_limits.full_at > ? THEN rate_limits.full_at ELSE ? END) + ? "
        "<= ? RETURNING full_at",
        {bucket, nowUs + intervalUs, nowUs, nowUs, intervalUs, nowUs, nowUs, intervalUs,
         nowUs + capacityUs});
    // RETURNING gives a row only if the request was recorded. With an interval of 1 s and a
    // capacity of 3 s, three requests at time T move full_at to T+1, T+2 and T+3 s. A fourth would
    // need T+4 s, past the limit of T+3 s, so the WHERE refuses it and no row comes back.
    if (!taken.rows.empty()) return 0;
    const SqlResult current =
        _database->Execute("SELECT full_at FROM rate_limits WHERE bucket = ?", {bucket});
    // The row may have been swept by another process since the refusal; a missing bucket counts as
    // full now.
    const std::int64_t fullAt = current.rows.empty() ? nowUs : SqlInt(current.rows[0][0]);
    // The wait is how far one more request would overshoot the limit: in the example above, 3 + 1
    // - 3 = 1 s. It is raised to at least 1 because 0 tells the caller to go ahead.
    return std::max<std::int64_t>(1, std::max(fullAt, nowUs) + intervalUs - nowUs - capacityUs);
}
