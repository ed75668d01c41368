#pragma once
#include <map>
#include <string>

#include "server/SqlDatabase.h"

struct sqlite3;
struct sqlite3_stmt;

// SQLite in one file: WAL journal, every commit synced to disk before it is acknowledged.
// Prepared statements are kept for the connection's life.
class SqliteDatabase : public SqlDatabase {
  public:
    // Throws SqlError when the file cannot be opened or set up.
    explicit SqliteDatabase(const std::string& path);
    ~SqliteDatabase() override;
    SqliteDatabase(const SqliteDatabase&) = delete;
    SqliteDatabase& operator=(const SqliteDatabase&) = delete;

    SqlResult Execute(std::string_view sql, const std::vector<SqlValue>& params) override;
    // Committed with synchronous=NORMAL: in WAL mode the write reaches the operating system
    // at once and the disk with the next synced commit or checkpoint.
    SqlResult ExecuteUnsynced(std::string_view sql, const std::vector<SqlValue>& params) override;
    void Begin() override;
    void Commit() override;
    void Rollback() override;
    void LockSchema() override;
    void UnlockSchema() override;
    std::string Kind() const override { return "sqlite"; }

  private:
    sqlite3_stmt* Prepare(std::string_view sql);
    [[noreturn]] void Fail(const std::string& what) const;

    sqlite3* _db = nullptr;
    std::map<std::string, sqlite3_stmt*, std::less<>> _statements;
};
