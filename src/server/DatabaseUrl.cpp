/*
 * Chooses the SQLite or PostgreSQL backend by the URL's prefix; SQLite gets what follows the
 * prefix, PostgreSQL the whole URL.
 */
#include "server/DatabaseUrl.h"

#include "server/PostgresDatabase.h"
#include "server/SqliteDatabase.h"

std::unique_ptr<SqlDatabase> DatabaseUrl::Open(const std::string& url) {
    if (url.rfind("sqlite:", 0) == 0) return std::make_unique<SqliteDatabase>(url.substr(7));
    if (url.rfind("postgresql://", 0) == 0 || url.rfind("postgres://", 0) == 0)
        return std::make_unique<PostgresDatabase>(url);
    throw SqlError("not a database URL: " + url);
}
