#pragma once
#include <httplib.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "server/HttpServer.h"
#include "server/ServerFixture.h"

// A test against a kestrony-server of its own over real HTTP: a fresh SQLite database, the API
// on a fixed clock, served on a free port of 127.0.0.1 by a thread of its own until the test
// ends.
class LiveServerTest : public ::testing::Test {
  protected:
    // Starts serving, with CORS for `origins` and the site in `site` (none when empty), and
    // returns once `http`, a client of it, has its health answered (a second at most).
    void Serve(std::vector<std::string> origins = {}, const std::string& site = "") {
        database = std::make_unique<TestDatabase>("sqlite");
        auto connection = database->Connect();
        SchemaMigrations::Apply(*connection, 0);
        store = std::make_unique<GameStore>(std::move(connection));
        api = std::make_unique<ApiHandler>(*store, ServerLimits{}, [] { return 1798761600000; });
        server = std::make_unique<HttpServer>(*api, std::move(origins), site);
        ASSERT_TRUE(server->Bind("127.0.0.1", 0));
        thread = std::thread([this] { server->Run(); });
        http = std::make_unique<httplib::Client>("127.0.0.1", server->Port());
        for (int i = 0; i < 200 && !http->Get("/v1/health"); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    void TearDown() override {
        if (server) server->Stop();
        if (thread.joinable()) thread.join();
    }
    // The server's root, as the game is given it.
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(server->Port()); }

    std::unique_ptr<TestDatabase> database;
    std::unique_ptr<GameStore> store;
    std::unique_ptr<ApiHandler> api;
    std::unique_ptr<HttpServer> server;
    std::unique_ptr<httplib::Client> http;
    std::thread thread;
};
