// The API carried over real HTTP: headers, CORS for listed origins only, the body limit
// before the body is read, and the site served beside the API.
#include <httplib.h>

#include <fstream>
#include <thread>

#include "server/LiveServerTest.h"

class HttpServerTest : public LiveServerTest {
  protected:
    void SetUp() override {
        site =
            std::filesystem::temp_directory_path() / ("kestrony-site-" + TokenCrypto::RandomHex(6));
        std::filesystem::create_directories(site);
        std::ofstream(site / "index.html") << "<title>Kestrony</title>";
        Serve({"https://play.example"}, site.string());
    }
    void TearDown() override {
        LiveServerTest::TearDown();
        std::error_code error;
        std::filesystem::remove_all(site, error);
    }

    std::filesystem::path site;
};

TEST_F(HttpServerTest, SignsInAndReadsMeWithTheAuthorizationHeader) {
    const auto created = http->Post("/v1/players", "", "application/json");
    ASSERT_TRUE(created);
    ASSERT_EQ(created->status, 201);
    EXPECT_EQ(created->get_header_value("Content-Type"), "application/json");
    EXPECT_EQ(created->get_header_value("Cache-Control"), "no-store");
    const std::string token = nlohmann::json::parse(created->body)["token"];
    const auto me = http->Get("/v1/players/me", {{"Authorization", "Bearer " + token}});
    ASSERT_TRUE(me);
    EXPECT_EQ(me->status, 200);
    EXPECT_EQ(http->Get("/v1/players/me")->status, 401);
}

TEST_F(HttpServerTest, CorsOnlyForTheListedOrigin) {
    const auto allowed = http->Options("/v1/players", {{"Origin", "https://play.example"},
                                                       {"Access-Control-Request-Method", "POST"}});
    ASSERT_TRUE(allowed);
    EXPECT_EQ(allowed->status, 204);
    EXPECT_EQ(allowed->get_header_value("Access-Control-Allow-Origin"), "https://play.example");
    EXPECT_NE(allowed->get_header_value("Access-Control-Allow-Headers").find("Authorization"),
              std::string::npos);
    for (const char* origin : {"https://evil.example", "null", "https://play.example.evil"}) {
        const auto refused = http->Get("/v1/health", {{"Origin", origin}});
        ASSERT_TRUE(refused);
        EXPECT_FALSE(refused->has_header("Access-Control-Allow-Origin")) << origin;
    }
}

TEST_F(HttpServerTest, AnOversizedBodyIsRefusedWith413) {
    const std::string body(api->Limits().maxBodyBytes + 1, 'x');
    const auto response = http->Put("/v1/players/me/record", body, "application/json");
    ASSERT_TRUE(response);
    EXPECT_EQ(response->status, 413);
    EXPECT_EQ(nlohmann::json::parse(response->body)["error"], "too_large");
}

TEST_F(HttpServerTest, ServesTheSiteBesideTheApi) {
    const auto page = http->Get("/index.html");
    ASSERT_TRUE(page);
    EXPECT_EQ(page->status, 200);
    EXPECT_EQ(page->body, "<title>Kestrony</title>");
    EXPECT_EQ(http->Get("/../../etc/passwd")->status, 404);
    EXPECT_EQ(http->Get("/v1/nothing")->status, 404);
}
