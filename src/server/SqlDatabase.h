#pragma once
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// A value bound to a statement or read from a row: SQL NULL, a whole number or text.
using SqlValue = std::variant<std::nullptr_t, std::int64_t, std::string>;

// A row's value as a whole number, 0 when it is NULL or text.
inline std::int64_t SqlInt(const SqlValue& value) {
    const auto* number = std::get_if<std::int64_t>(&value);
    return number ? *number : 0;
}

// A row's value as text, empty when it is NULL or a number.
inline std::string SqlText(const SqlValue& value) {
    const auto* text = std::get_if<std::string>(&value);
    return text ? *text : std::string();
}

struct SqlResult {
    std::vector<std::vector<SqlValue>> rows;
    std::int64_t affected = 0;  // rows changed by an INSERT, UPDATE or DELETE
};

// A fault of the database itself (unreachable, a constraint, a broken statement); the API
// answers it with 503 and never shows its text.
class SqlError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The one storage interface the server's queries go through. Statements are written once with
// "?" placeholders in the SQL both engines share and always run prepared, the values bound
// apart from the text. Not thread-safe: the owner serialises calls.
class SqlDatabase {
  public:
    virtual ~SqlDatabase() = default;
    // Throws SqlError.
    virtual SqlResult Execute(std::string_view sql, const std::vector<SqlValue>& params = {}) = 0;
    // A write outside a transaction that may be lost with the machine's power (never with the
    // process): what is cheap to lose, like rate limits, need not wait for the disk.
    virtual SqlResult ExecuteUnsynced(std::string_view sql,
                                      const std::vector<SqlValue>& params = {}) {
        return Execute(sql, params);
    }
    virtual void Begin() = 0;
    virtual void Commit() = 0;
    virtual void Rollback() = 0;
    // Held while the schema is migrated, so that processes starting together migrate once.
    virtual void LockSchema() = 0;
    virtual void UnlockSchema() = 0;
    // "sqlite" or "postgresql".
    virtual std::string Kind() const = 0;
};
