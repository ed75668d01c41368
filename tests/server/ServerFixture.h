#pragma once
// One API over a fresh database of each kind: SQLite in a temp file always, PostgreSQL when
// KESTRONY_TEST_POSTGRES names a server (each test in a schema of its own, dropped after).
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "server/ApiHandler.h"
#include "server/GameStore.h"
#include "server/PostgresDatabase.h"
#include "server/SchemaMigrations.h"
#include "server/SqliteDatabase.h"
#include "server/TokenCrypto.h"

inline std::string PostgresUrl() {
    const char* url = std::getenv("KESTRONY_TEST_POSTGRES");
    return url ? url : "";
}

// A fresh, migrated database of `kind`; empty when PostgreSQL is not configured.
class TestDatabase {
  public:
    explicit TestDatabase(const std::string& kind) : _kind(kind) {}
    ~TestDatabase() {
        if (!_schema.empty()) {
            try {
                PostgresDatabase admin(PostgresUrl());
                admin.Execute("DROP SCHEMA " + _schema + " CASCADE", {});
            } catch (const SqlError&) {
            }
        }
        if (!_file.empty()) {
            std::error_code error;
            for (const char* suffix : {"", "-wal", "-shm"})
                std::filesystem::remove(_file + suffix, error);
        }
    }
    // A new connection to the same database (as a second server process would have);
    // `parameters` are added to a PostgreSQL URL ("application_name=x&").
    std::unique_ptr<SqlDatabase> Connect(const std::string& parameters = "") {
        if (_kind == "sqlite") {
            if (_file.empty())
                _file = (std::filesystem::temp_directory_path() /
                         ("kestrony-server-test-" + std::to_string(getpid()) + "-" +
                          TokenCrypto::RandomHex(6) + ".db"))
                            .string();
            return std::make_unique<SqliteDatabase>(_file);
        }
        if (_schema.empty()) {
            _schema = "t" + TokenCrypto::RandomHex(8);
            PostgresDatabase admin(PostgresUrl());
            admin.Execute("CREATE SCHEMA " + _schema, {});
        }
        const std::string url = PostgresUrl();
        return std::make_unique<PostgresDatabase>(
            url + (url.find('?') == std::string::npos ? "?" : "&") + parameters +
            "options=-csearch_path%3D" + _schema);
    }

  private:
    std::string _kind;
    std::string _file;
    std::string _schema;
};

// Each test runs once on SQLite and once on PostgreSQL.
class ServerTest : public ::testing::TestWithParam<std::string> {
  protected:
    void SetUp() override {
        if (GetParam() == "postgresql" && PostgresUrl().empty())
            GTEST_SKIP() << "KESTRONY_TEST_POSTGRES is not set: the PostgreSQL half is skipped "
                            "(scripts/test-postgres.sh runs it against a throwaway cluster)";
        database = std::make_unique<TestDatabase>(GetParam());
        auto connection = database->Connect();
        SchemaMigrations::Apply(*connection, 0);
        store = std::make_unique<GameStore>(std::move(connection));
        MakeApi(ServerLimits{});
    }
    void MakeApi(const ServerLimits& limits) {
        api = std::make_unique<ApiHandler>(*store, limits, [this] { return nowMs; });
    }

    ApiResponse Call(const std::string& method, const std::string& path,
                     const std::string& token = "", const std::string& body = "",
                     const std::string& address = "10.0.0.1") {
        ApiRequest request;
        request.method = method;
        const std::size_t question = path.find('?');
        request.path = path.substr(0, question);
        if (question != std::string::npos) {
            std::string rest = path.substr(question + 1);
            while (!rest.empty()) {
                const std::size_t amp = rest.find('&');
                const std::string pair = rest.substr(0, amp);
                const std::size_t eq = pair.find('=');
                request.query.emplace(pair.substr(0, eq),
                                      eq == std::string::npos ? "" : pair.substr(eq + 1));
                rest = amp == std::string::npos ? "" : rest.substr(amp + 1);
            }
        }
        if (!token.empty()) request.authorization = "Bearer " + token;
        request.address = address;
        request.body = body;
        return api->Handle(request);
    }
    static nlohmann::json Body(const ApiResponse& response) {
        return response.body.empty() ? nlohmann::json() : nlohmann::json::parse(response.body);
    }
    // A new player; returns its token.
    std::string SignIn(const std::string& address = "10.0.0.1") {
        const ApiResponse response = Call("POST", "/v1/players", "", "", address);
        EXPECT_EQ(response.status, 201) << response.body;
        return Body(response).value("token", "");
    }

    // Ranks `value` for the token's player as a verified replay would (the API ranks nothing
    // on its word alone).
    void Rank(const std::string& token, const std::string& board, std::int64_t value) {
        const std::int64_t player = Body(Call("GET", "/v1/players/me", token))["player_id"];
        const std::int64_t now = nowMs / 1000;
        store->ReportScore(player, board, value, ApiHandler::WeekOf(now), now);
    }

    std::int64_t nowMs = 1798761600000;  // Friday 2027-01-01 00:00 UTC
    std::unique_ptr<TestDatabase> database;
    std::unique_ptr<GameStore> store;
    std::unique_ptr<ApiHandler> api;
};
