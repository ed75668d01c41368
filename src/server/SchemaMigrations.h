#pragma once
#include <cstdint>

class SqlDatabase;

// The schema's versions, applied in order at start inside one transaction each. A database
// already past the newest version this build knows (made by a later server) is refused.
class SchemaMigrations {
  public:
    // The version the database is at afterwards. Throws SqlError.
    static std::int64_t Apply(SqlDatabase& database, std::int64_t nowSeconds);
    static std::int64_t Latest();
};
