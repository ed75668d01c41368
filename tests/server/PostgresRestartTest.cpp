// A PostgreSQL connection cut under the server (the database restarted, an administrator ended
// it): the server makes a new one and the request goes through, a plain statement or a
// transaction.
#include <chrono>
#include <thread>

#include "server/ServerFixture.h"

TEST(PostgresRestart, TheServerReconnectsAfterItsConnectionIsCut) {
    if (PostgresUrl().empty())
        GTEST_SKIP() << "KESTRONY_TEST_POSTGRES is not set: the PostgreSQL half is skipped";
    TestDatabase database("postgresql");
    const std::string name = "kestrony-cut-" + TokenCrypto::RandomHex(6);
    auto connection = database.Connect("application_name=" + name + "&");
    SchemaMigrations::Apply(*connection, 0);
    GameStore store(std::move(connection));
    ApiHandler api(store, ServerLimits{}, [] { return std::int64_t{1798761600000}; });
    const auto call = [&](const char* method, const char* path, const std::string& token) {
        ApiRequest request;
        request.method = method;
        request.path = path;
        request.authorization = token.empty() ? "" : "Bearer " + token;
        request.address = "10.0.0.1";
        return api.Handle(request);
    };
    const ApiResponse created = call("POST", "/v1/players", "");
    ASSERT_EQ(created.status, 201);
    const std::string token = nlohmann::json::parse(created.body)["token"];

    PostgresDatabase admin(PostgresUrl());
    // Ends the server's connection and waits until it is gone.
    const auto cut = [&] {
        const SqlResult ended = admin.Execute(
            "SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE application_name = ?",
            {name});
        ASSERT_EQ(ended.rows.size(), 1u);
        for (int i = 0; i < 200; ++i) {
            if (admin.Execute("SELECT pid FROM pg_stat_activity WHERE application_name = ?", {name})
                    .rows.empty())
                return;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        FAIL() << "the connection was not ended";
    };
    cut();
    EXPECT_EQ(call("GET", "/v1/players/me", token).status, 200);
    cut();
    EXPECT_EQ(call("POST", "/v1/players/me/link-code", token).status, 201);
}
