// The API carried over real HTTP: headers, CORS for listed origins only, the body limit
// before the body is read, and the site served beside the API.
#include <httplib.h>

#include <fstream>
#include <thread>

#include "server/HttpServer.h"
#include "server/ServerFixture.h"

class HttpServerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        database = std::make_unique<TestDatabase>("sqlite");
        auto connection = database->Connect();
        SchemaMigrations::Apply(*connection, 0);
        store = std::make_unique<GameStore>(std::move(connection));
        api = std::make_unique<ApiHandler>(*store, ServerLimits{}, [] { return 1798761600000; });
        site =
            std::filesystem::temp_directory_path() / ("kestrony-site-" + TokenCrypto::RandomHex(6));
        std::filesystem::create_directories(site);
        std::ofstream(site / "index.html") << "<title>Kestrony</title>";
        server = std::make_unique<HttpServer>(
            *api, std::vector<std::string>{"https://play.example"}, site.string());
        ASSERT_TRUE(server->Bind("127.0.0.1", 0));
        thread = std::thread([this] { server->Run(); });
        client = std::make_unique<httplib::Client>("127.0.0.1", server->Port());
        for (int i = 0; i < 200 && !client->Get("/v1/health"); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    void TearDown() override {
        if (server) server->Stop();
        if (thread.joinable()) thread.join();
        std::error_code error;
        std::filesystem::remove_all(site, error);
    }

    std::unique_ptr<TestDatabase> database;
    std::unique_ptr<GameStore> store;
    std::unique_ptr<ApiHandler> api;
    std::unique_ptr<HttpServer> server;
    std::unique_ptr<httplib::Client> client;
    std::filesystem::path site;
    std::thread thread;
};

TEST_F(HttpServerTest, SignsInAndReadsMeWithTheAuthorizationHeader) {
    const auto created = client->Post("/v1/players", "", "application/json");
    ASSERT_TRUE(created);
    ASSERT_EQ(created->status, 201);
    EXPECT_EQ(created->get_header_value("Content-Type"), "application/json");
    EXPECT_EQ(created->get_header_value("Cache-Control"), "no-store");
    const std::string token = nlohmann::json::parse(created->body)["token"];
    const auto me = client->Get("/v1/players/me", {{"Authorization", "Bearer " + token}});
    ASSERT_TRUE(me);
    EXPECT_EQ(me->status, 200);
    EXPECT_EQ(client->Get("/v1/players/me")->status, 401);
}

TEST_F(HttpServerTest, CorsOnlyForTheListedOrigin) {
    const auto allowed = client->Options(
        "/v1/players",
        {{"Origin", "https://play.example"}, {"Access-Control-Request-Method", "POST"}});
    ASSERT_TRUE(allowed);
    EXPECT_EQ(allowed->status, 204);
    EXPECT_EQ(allowed->get_header_value("Access-Control-Allow-Origin"), "https://play.example");
    EXPECT_NE(allowed->get_header_value("Access-Control-Allow-Headers").find("Authorization"),
              std::string::npos);
    for (const char* origin : {"https://evil.example", "null", "https://play.example.evil"}) {
        const auto refused = client->Get("/v1/health", {{"Origin", origin}});
        ASSERT_TRUE(refused);
        EXPECT_FALSE(refused->has_header("Access-Control-Allow-Origin")) << origin;
    }
}

TEST_F(HttpServerTest, AnOversizedBodyIsRefusedWith413) {
    const std::string body(api->Limits().maxBodyBytes + 1, 'x');
    const auto response = client->Put("/v1/players/me/record", body, "application/json");
    ASSERT_TRUE(response);
    EXPECT_EQ(response->status, 413);
    EXPECT_EQ(nlohmann::json::parse(response->body)["error"], "too_large");
}

TEST_F(HttpServerTest, ServesTheSiteBesideTheApi) {
    const auto page = client->Get("/index.html");
    ASSERT_TRUE(page);
    EXPECT_EQ(page->status, 200);
    EXPECT_EQ(page->body, "<title>Kestrony</title>");
    EXPECT_EQ(client->Get("/../../etc/passwd")->status, 404);
    EXPECT_EQ(client->Get("/v1/nothing")->status, 404);
}
