// The API carried over real HTTP: headers, CORS for listed origins only, each path's body
// limit before the body is read, and the site served beside the API.
#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <fstream>
#include <thread>

#include "server/LiveServerTest.h"

// Runs each test against a server on a real port, with a site directory that lives as long as the
// test.
class HttpServerTest : public LiveServerTest {
  protected:
    void SetUp() override {
        // The random suffix keeps test runs side by side out of each other's directory.
        site =
            std::filesystem::temp_directory_path() / ("kestrony-site-" + TokenCrypto::RandomHex(6));
        std::filesystem::create_directories(site);
        // The unnamed stream closes at the end of the statement, so the page is complete on disk
        // before serving starts.
        std::ofstream(site / "index.html") << "<title>Kestrony</title>";
        Serve({"https://play.example"}, site.string());
    }
    // The base class goes first so that the directory is not deleted before its tear-down is done.
    // The error code makes `remove_all` report a failure there instead of throwing.
    void TearDown() override {
        LiveServerTest::TearDown();
        std::error_code error;
        std::filesystem::remove_all(site, error);
    }

    std::filesystem::path site;
};

TEST_F(HttpServerTest, SignsInAndReadsMeWithTheAuthorizationHeader) {
    const auto created = http->Post("/v1/players", "", "application/json");
    // A result is false when no response came at all, and reading its status would then be
    // invalid.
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
    // The last origin begins with the listed one, so a comparison of prefixes would let it in.
    // Such requests are still answered; only the header that lets a browser's page read the answer
    // is missing.
    for (const char* origin : {"https://evil.example", "null", "https://play.example.evil"}) {
        const auto refused = http->Get("/v1/health", {{"Origin", origin}});
        ASSERT_TRUE(refused);
        EXPECT_FALSE(refused->has_header("Access-Control-Allow-Origin")) << origin;
    }
}

TEST_F(HttpServerTest, AnOversizedBodyIsRefusedWith413) {
    // One byte past the limit, taken from the running handler so that the test follows a changed
    // limit.
    const std::string body(api->Limits().maxBodyBytes + 1, 'x');
    const auto response = http->Put("/v1/players/me/record", body, "application/json");
    ASSERT_TRUE(response);
    EXPECT_EQ(response->status, 413);
    EXPECT_EQ(nlohmann::json::parse(response->body)["error"], "too_large");
}

namespace {

// Sends `head` alone, no body, and reads what comes back within `waitMs`: "" when nothing does.
std::string AnswerToHeadAlone(int port, const std::string& head, int waitMs) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    std::string answer;
    // MSG_NOSIGNAL turns a connection the server has already closed into a failed send; otherwise
    // SIGPIPE would end the whole test process.
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        ::send(fd, head.data(), head.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(head.size())) {
        pollfd wait{fd, POLLIN, 0};
        char buffer[4096];
        // The wait starts again for each piece, as the head and the body of an answer may arrive
        // separately.
        while (::poll(&wait, 1, waitMs) > 0) {
            const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
            // Zero means the server closed the connection and a negative number is an error; what
            // was read so far is returned.
            if (n <= 0) break;
            answer.append(buffer, static_cast<std::size_t>(n));
            // The blank line ends the headers and a '}' ends the short JSON error, so there is no
            // need to wait for the server to close.
            if (answer.find("\r\n\r\n") != std::string::npos &&
                answer.find('}') != std::string::npos)
                break;
        }
    }
    ::close(fd);
    return answer;
}

}  // namespace

TEST_F(HttpServerTest, ABodyPastItsPathsLimitIsRefusedBeforeItIsSent) {
    // `small` is one byte too long for an ordinary path, while `replay` is exactly the most that
    // the replay path takes. The same length must be refused for a name and awaited for a replay,
    // which shows that the limit goes by path. A chunked body states no length to check, hence
    // 411.
    const std::string small = std::to_string(api->Limits().maxBodyBytes + 1);
    const std::string replay = std::to_string(api->Limits().maxReplayBodyBytes);
    const struct {
        const char* path;
        std::string framing;
        const char* status;  // nullptr: the server waits for the body
    } cases[] = {
        {"/v1/players/me/record", "Content-Length: " + small, "413"},
        {"/v1/players/me/name", "Content-Length: " + replay, "413"},
        {"/v1/players/me/record", "Transfer-Encoding: chunked", "411"},
        {"/v1/players/me/replays", "Content-Length: " + replay, nullptr},
        {"/v1/players/me/record", "Content-Length: 100", nullptr},
    };
    for (const auto& c : cases) {
        // An expected answer may take up to 5 seconds, but returns as soon as it is read. Silence
        // can only be shown by waiting it out, so that wait is kept to 300 ms.
        const std::string answer = AnswerToHeadAlone(
            server->Port(),
            std::string("PUT ") + c.path + " HTTP/1.1\r\nHost: x\r\n" + c.framing + "\r\n\r\n",
            c.status ? 5000 : 300);
        if (!c.status) {
            EXPECT_EQ(answer, "") << c.path << " " << c.framing;
            continue;
        }
        // `rfind` with position 0 looks only at the start, so this checks that the answer begins
        // with the status line.
        EXPECT_EQ(answer.rfind(std::string("HTTP/1.1 ") + c.status, 0), 0u)
            << c.path << " " << c.framing << ": " << answer;
        // The connection has to close: if it stayed open, a body sent after the refusal would be
        // read as the next request.
        EXPECT_NE(answer.find("Connection: close"), std::string::npos) << answer;
        EXPECT_NE(answer.find("\"error\":"), std::string::npos) << answer;
    }
}

// An unknown path under /v1 must stay a 404 and not fall back to the site's page.
TEST_F(HttpServerTest, ServesTheSiteBesideTheApi) {
    const auto page = http->Get("/index.html");
    ASSERT_TRUE(page);
    EXPECT_EQ(page->status, 200);
    EXPECT_EQ(page->body, "<title>Kestrony</title>");
    EXPECT_EQ(http->Get("/../../etc/passwd")->status, 404);
    EXPECT_EQ(http->Get("/v1/nothing")->status, 404);
}
