#pragma once
#include <map>
#include <string>

#include "server/SqlDatabase.h"

struct pg_conn;

// One connection to PostgreSQL, by a libpq URL. Statements are prepared once per connection
// (their "?" placeholders numbered as $1, $2...); a connection that broke (the database
// restarted) is made again, and a statement outside a transaction that met the break is run
// once more on it.
class PostgresDatabase : public SqlDatabase {
  public:
    // Throws SqlError when the database cannot be reached.
    explicit PostgresDatabase(const std::string& url);
    ~PostgresDatabase() override;
    PostgresDatabase(const PostgresDatabase&) = delete;
    PostgresDatabase& operator=(const PostgresDatabase&) = delete;

    SqlResult Execute(std::string_view sql, const std::vector<SqlValue>& params) override;
    // In a transaction of its own with synchronous_commit off: the commit does not wait for
    // the write-ahead log to reach the disk (a crash of the database may lose it; it stays
    // consistent).
    SqlResult ExecuteUnsynced(std::string_view sql, const std::vector<SqlValue>& params) override;
    void Begin() override;
    void Commit() override;
    void Rollback() override;
    void LockSchema() override;
    void UnlockSchema() override;
    std::string Kind() const override { return "postgresql"; }

  private:
    SqlResult ExecuteOnce(std::string_view sql, const std::vector<SqlValue>& params);
    void EnsureConnected();
    void Simple(const char* sql);
    [[noreturn]] void Fail(const std::string& what);

    pg_conn* _connection = nullptr;
    std::map<std::string, std::string, std::less<>> _prepared;  // SQL -> statement name
    bool _inTransaction = false;
};
