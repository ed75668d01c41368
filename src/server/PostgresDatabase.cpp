/*
 * Runs the server's SQL over a single libpq connection and turns the text results into typed
 * values. Execute hands each statement to ExecuteOnce, which reconnects if needed, prepares the
 * SQL the first time it is seen, binds the parameters and reads the rows. The transaction flag
 * decides what a broken connection means: inside a transaction the error goes to the caller,
 * outside it the statement is tried again. The prepared names and that flag describe the current
 * session, so both are reset whenever it is replaced.
 */
#include "server/PostgresDatabase.h"

#include <libpq-fe.h>

#include <memory>

namespace {

// Columns of these types (smallint, integer, bigint) are returned as integers; other types stay
// text.
constexpr Oid kInt2 = 21, kInt4 = 23, kInt8 = 20;
constexpr long long kSchemaLockKey = 0x4b657374;  // any constant shared by every process

// "?" placeholders to $1, $2... The statements are the server's own and hold no "?" inside
// quoted text.
std::string Numbered(std::string_view sql) {
    std::string out;
    out.reserve(sql.size() + 8);
    // PostgreSQL counts parameters from 1, so "a = ? AND b = ?" becomes "a = $1 AND b = $2", and
    // the values must come in the order of the marks.
    int next = 1;
    for (char c : sql) {
        if (c == '?')
            out += "$" + std::to_string(next++);
        else
            out += c;
    }
    return out;
}

struct ResultDeleter {
    void operator()(PGresult* r) const { PQclear(r); }
};
using Result = std::unique_ptr<PGresult, ResultDeleter>;

}  // namespace

PostgresDatabase::PostgresDatabase(const std::string& url) {
    _connection = PQconnectdb(url.c_str());
    if (PQstatus(_connection) != CONNECTION_OK) {
        // The message belongs to the connection, so it is copied before PQfinish frees it. The
        // destructor does not run for a constructor that throws, which is why the connection is
        // closed here.
        const std::string why = PQerrorMessage(_connection);
        PQfinish(_connection);
        _connection = nullptr;
        throw SqlError("cannot connect to PostgreSQL: " + why);
    }
    Simple("SET client_min_messages TO warning");
}

PostgresDatabase::~PostgresDatabase() { PQfinish(_connection); }

void PostgresDatabase::Fail(const std::string& what) {
    std::string why = PQerrorMessage(_connection);
    while (!why.empty() && (why.back() == '\n' || why.back() == ' ')) why.pop_back();
    throw SqlError(what + ": " + why);
}

void PostgresDatabase::EnsureConnected() {
    if (PQstatus(_connection) == CONNECTION_OK) return;
    // Prepared statements end with their session. Names left in the map would be executed on a new
    // session that has never heard of them.
    _prepared.clear();
    _inTransaction = false;
    PQreset(_connection);
    if (PQstatus(_connection) != CONNECTION_OK) Fail("PostgreSQL unreachable");
    Simple("SET client_min_messages TO warning");
}

void PostgresDatabase::Simple(const char* sql) {
    Result result(PQexec(_connection, sql));
    const ExecStatusType status = PQresultStatus(result.get());
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) Fail(sql);
}

SqlResult PostgresDatabase::Execute(std::string_view sql, const std::vector<SqlValue>& params) {
    // A broken connection inside a transaction cannot be resumed: the caller's transaction
    // fails as a whole.
    if (_inTransaction && PQstatus(_connection) != CONNECTION_OK) Fail("connection lost");
    try {
        return ExecuteOnce(sql, params);
    } catch (const SqlError&) {
        // The connection was cut (the database restarted): one more try on a new one. Outside
        // a transaction every statement of the server may run twice: the writes are upserts
        // that keep the higher value, or carry the version they change.
        if (_inTransaction || PQstatus(_connection) == CONNECTION_OK) throw;
        // The second try reconnects through EnsureConnected. If it fails as well, its error
        // reaches the caller; there is no third.
        return ExecuteOnce(sql, params);
    }
}

SqlResult PostgresDatabase::ExecuteOnce(std::string_view sql, const std::vector<SqlValue>& params) {
    EnsureConnected();
    auto found = _prepared.find(sql);
    if (found == _prepared.end()) {
        // Entries are only added or cleared all together, so the map's size gives an unused name:
        // k0, then k1, and so on. A failed prepare stores nothing and leaves its name free for the
        // next statement.
        const std::string name = "k" + std::to_string(_prepared.size());
        Result prepared(PQprepare(_connection, name.c_str(), Numbered(sql).c_str(),
                                  static_cast<int>(params.size()), nullptr));
        if (PQresultStatus(prepared.get()) != PGRES_COMMAND_OK) Fail("prepare");
        found = _prepared.emplace(std::string(sql), name).first;
    }
    // The pointer array refers to strings held here or in the caller's parameters, so both must
    // outlive the execute call. This vector gets its full size at once, since growing it later
    // could move short strings and leave pointers dangling. A null parameter keeps its null
    // pointer, which libpq sends as SQL NULL.
    std::vector<std::string> texts(params.size());
    std::vector<const char*> values(params.size(), nullptr);
    for (std::size_t i = 0; i < params.size(); ++i) {
        if (const auto* number = std::get_if<std::int64_t>(&params[i])) {
            texts[i] = std::to_string(*number);
            values[i] = texts[i].c_str();
        } else if (const auto* text = std::get_if<std::string>(&params[i])) {
            values[i] = text->c_str();
        }
    }
    // Null lengths and formats mean that the parameters are null-terminated text, and the final 0
    // asks for text results, which is what lets the integers below be parsed with stoll.
    Result result(PQexecPrepared(_connection, found->second.c_str(),
                                 static_cast<int>(params.size()), values.data(), nullptr, nullptr,
                                 0));
    const ExecStatusType status = PQresultStatus(result.get());
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) Fail("statement");
    SqlResult out;
    const int rows = PQntuples(result.get());
    const int columns = PQnfields(result.get());
    out.rows.reserve(static_cast<std::size_t>(rows));
    for (int r = 0; r < rows; ++r) {
        std::vector<SqlValue>& row = out.rows.emplace_back();
        for (int c = 0; c < columns; ++c) {
            // Tested first because PQgetvalue returns an empty string for NULL, which would look
            // the same as a real empty text.
            if (PQgetisnull(result.get(), r, c)) {
                row.emplace_back(nullptr);
                continue;
            }
            const char* value = PQgetvalue(result.get(), r, c);
            const Oid type = PQftype(result.get(), c);
            if (type == kInt2 || type == kInt4 || type == kInt8)
                row.emplace_back(static_cast<std::int64_t>(std::stoll(value)));
            else
                row.emplace_back(
                    std::string(value, static_cast<std::size_t>(PQgetlength(result.get(), r, c))));
        }
    }
    const char* affected = PQcmdTuples(result.get());
    // libpq gives an empty string for commands that have no row count, such as CREATE TABLE; those
    // report 0.
    out.affected = (affected && *affected) ? std::stoll(affected) : 0;
    return out;
}

SqlResult PostgresDatabase::ExecuteUnsynced(std::string_view sql,
                                            const std::vector<SqlValue>& params) {
    if (_inTransaction) return Execute(sql, params);  // the transaction decides
    Begin();
    try {
        // LOCAL limits the setting to the current transaction, so it must come after Begin, and
        // later commits on this connection wait for the disk again.
        Simple("SET LOCAL synchronous_commit TO off");
        SqlResult result = Execute(sql, params);
        Commit();
        return result;
    } catch (...) {
        Rollback();
        throw;
    }
}

void PostgresDatabase::Begin() {
    EnsureConnected();
    try {
        Simple("BEGIN");
    } catch (const SqlError&) {
        // With the connection still up, BEGIN itself was refused and a reconnect would not help.
        if (PQstatus(_connection) == CONNECTION_OK) throw;
        EnsureConnected();  // cut before anything of the transaction ran
        Simple("BEGIN");
    }
    _inTransaction = true;
}

void PostgresDatabase::Commit() {
    // Cleared before the command, so that a commit that throws does not leave the object believing
    // it is in a transaction. COMMIT is not retried after a break: the error goes to the caller.
    _inTransaction = false;
    Simple("COMMIT");
}

void PostgresDatabase::Rollback() {
    _inTransaction = false;
    // The server discards an open transaction when its session ends, so a broken connection has
    // nothing to roll back. The result of ROLLBACK is ignored too, which lets ExecuteUnsynced
    // rethrow the error that brought it here.
    if (PQstatus(_connection) != CONNECTION_OK) return;
    Result result(PQexec(_connection, "ROLLBACK"));
}

void PostgresDatabase::LockSchema() {
    EnsureConnected();
    // An advisory lock of this kind belongs to the session, not to a transaction: the call waits
    // until the lock is free, and commits do not release it. It ends with UnlockSchema on the same
    // connection or when the session closes.
    const std::string sql = "SELECT pg_advisory_lock(" + std::to_string(kSchemaLockKey) + ")";
    Simple(sql.c_str());
}

void PostgresDatabase::UnlockSchema() {
    const std::string sql = "SELECT pg_advisory_unlock(" + std::to_string(kSchemaLockKey) + ")";
    Simple(sql.c_str());
}
