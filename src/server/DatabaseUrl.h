#pragma once
#include <memory>
#include <string>

class SqlDatabase;

// Opens the database a --db value names: "sqlite:PATH" or a PostgreSQL URL.
class DatabaseUrl {
  public:
    // Throws SqlError when it cannot be opened.
    static std::unique_ptr<SqlDatabase> Open(const std::string& url);
};
