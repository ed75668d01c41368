/*
 * Runs the server's SQL on one SQLite connection. The constructor opens the file and sets the
 * connection up; after that statements, transaction control included, go through Execute, which
 * takes a compiled statement from the cache, binds the values, steps through the rows and copies
 * them out. Errors become SqlError with SQLite's own message. The cached statements and the
 * connection's settings are shared by all calls, so calls must not overlap.
 */
#include "server/SqliteDatabase.h"

#include <sqlite3.h>

SqliteDatabase::SqliteDatabase(const std::string& path) {
    // NOMUTEX drops SQLite's own locking of the connection, which leaves it to the owner to keep
    // two threads from using it at once.
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(path.c_str(), &_db, flags, nullptr) != SQLITE_OK) {
        const std::string why = _db ? sqlite3_errmsg(_db) : "out of memory";
        // SQLite can hand back a handle even when opening fails, and it must be closed. The
        // message is copied first because it belongs to the handle.
        sqlite3_close(_db);
        _db = nullptr;
        throw SqlError("cannot open " + path + ": " + why);
    }
    sqlite3_busy_timeout(_db, 5000);
    // FULL: a commit is on disk before the answer goes out, so a killed process loses
    // nothing it acknowledged.
    for (const char* pragma :
         {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=FULL", "PRAGMA foreign_keys=ON"}) {
        char* error = nullptr;
        if (sqlite3_exec(_db, pragma, nullptr, nullptr, &error) != SQLITE_OK) {
            const std::string why = error ? error : "unknown";
            sqlite3_free(error);
            sqlite3_close(_db);
            _db = nullptr;
            throw SqlError("cannot set up " + path + ": " + why);
        }
    }
}

SqliteDatabase::~SqliteDatabase() {
    // Statements go first: sqlite3_close refuses a connection that still has unfinalized ones.
    for (auto& [sql, statement] : _statements) sqlite3_finalize(statement);
    sqlite3_close(_db);
}

void SqliteDatabase::Fail(const std::string& what) const {
    throw SqlError(what + ": " + sqlite3_errmsg(_db));
}

sqlite3_stmt* SqliteDatabase::Prepare(std::string_view sql) {
    auto found = _statements.find(sql);
    if (found != _statements.end()) return found->second;
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(_db, sql.data(), static_cast<int>(sql.size()), &statement, nullptr) !=
        SQLITE_OK)
        Fail("prepare");
    _statements.emplace(std::string(sql), statement);
    return statement;
}

SqlResult SqliteDatabase::Execute(std::string_view sql, const std::vector<SqlValue>& params) {
    sqlite3_stmt* statement = Prepare(sql);
    sqlite3_reset(statement);
    // A reset keeps the old values; without this, a parameter missing from params would reuse the
    // last call's value instead of being NULL.
    sqlite3_clear_bindings(statement);
    for (std::size_t i = 0; i < params.size(); ++i) {
        const int index = static_cast<int>(i) + 1;
        int rc = SQLITE_OK;
        if (const auto* number = std::get_if<std::int64_t>(&params[i]))
            rc = sqlite3_bind_int64(statement, index, *number);
        else if (const auto* text = std::get_if<std::string>(&params[i]))
            rc = sqlite3_bind_text(statement, index, text->data(), static_cast<int>(text->size()),
                                   SQLITE_TRANSIENT);
        else
            rc = sqlite3_bind_null(statement, index);
        if (rc != SQLITE_OK) Fail("bind");
    }
    SqlResult result;
    for (;;) {
        const int rc = sqlite3_step(statement);
        if (rc == SQLITE_DONE) break;
        if (rc != SQLITE_ROW) {
            // Leaves the cached statement ready for reuse; the reset keeps the step's error, so
            // Fail still reports it.
            sqlite3_reset(statement);
            Fail("step");
        }
        const int columns = sqlite3_column_count(statement);
        std::vector<SqlValue>& row = result.rows.emplace_back();
        row.reserve(static_cast<std::size_t>(columns));
        for (int c = 0; c < columns; ++c) {
            switch (sqlite3_column_type(statement, c)) {
                case SQLITE_NULL:
                    row.emplace_back(nullptr);
                    break;
                case SQLITE_INTEGER:
                    row.emplace_back(static_cast<std::int64_t>(sqlite3_column_int64(statement, c)));
                    break;
                default: {
                    const auto* text = sqlite3_column_text(statement, c);
                    // Read after the text call, since that call may convert the value and change
                    // its length.
                    const int bytes = sqlite3_column_bytes(statement, c);
                    row.emplace_back(std::string(reinterpret_cast<const char*>(text),
                                                 static_cast<std::size_t>(bytes)));
                }
            }
        }
    }
    result.affected = sqlite3_changes(_db);
    sqlite3_reset(statement);
    return result;
}

SqlResult SqliteDatabase::ExecuteUnsynced(std::string_view sql,
                                          const std::vector<SqlValue>& params) {
    if (!sqlite3_get_autocommit(_db)) return Execute(sql, params);  // the transaction decides
    Execute("PRAGMA synchronous=NORMAL", {});
    try {
        SqlResult result = Execute(sql, params);
        Execute("PRAGMA synchronous=FULL", {});
        return result;
    } catch (...) {
        // Back to FULL on failure too, or later commits on this connection would no longer be
        // synced.
        Execute("PRAGMA synchronous=FULL", {});
        throw;
    }
}

// Takes the write lock at the start, so waiting for another writer happens here and not at a write
// halfway through.
void SqliteDatabase::Begin() { Execute("BEGIN IMMEDIATE", {}); }
void SqliteDatabase::Commit() { Execute("COMMIT", {}); }
void SqliteDatabase::Rollback() {
    // SQLite ends the transaction itself on some errors, such as a full disk; a ROLLBACK would
    // then fail and hide the first error.
    if (!sqlite3_get_autocommit(_db)) Execute("ROLLBACK", {});
}
// BEGIN IMMEDIATE in the migration already takes the file's write lock.
void SqliteDatabase::LockSchema() {}
void SqliteDatabase::UnlockSchema() {}
