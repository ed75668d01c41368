#pragma once
#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/platform/HttpClient.h"

namespace engine {
class KeyValueStore;
}

// The game's link to its own game-services server (--server URL): signs in anonymously once
// and keeps the token, then reports the best level and the survival best score. Requests run
// on the HTTP client's worker; their answers are taken at a frame start (Pump). What has not
// been acknowledged is kept in the data folder and sent again later, at the next start or
// once the server answers again. The server keeps the highest value of a board, so sending a
// value twice does no harm and only the highest one waiting needs keeping.
// The simulation never waits for or reads an answer: a session plays the same with or without
// a server.
class ServerConnection {
  public:
    enum class Board { BestLevel, Survival };
    static constexpr int BOARDS = 2;
    static constexpr const char* TOKEN_FILE = "server-token";  // readable only by the user
    static constexpr const char* QUEUE_FILE = "server-queue";
    // How long an unreachable server is left alone before the next try.
    static constexpr std::chrono::seconds RETRY_AFTER{15};

    // `url` is the server's root ("http://127.0.0.1:8080"); `folder` the data folder, empty to
    // keep the token and the queue in memory only. An empty `url` makes a connection that is
    // offline for good and sends nothing: a session that had a server, played back, opens the
    // same screens as it did.
    ServerConnection(std::string url, std::string folder);
    ~ServerConnection() {
        if (_current == this) _current = nullptr;
    }
    ServerConnection(const ServerConnection&) = delete;
    ServerConnection& operator=(const ServerConnection&) = delete;

    // The connection of this run, or null without --server.
    static ServerConnection* Current() { return _current; }
    static void SetCurrent(ServerConnection* connection) { _current = connection; }

    static const char* BoardName(Board board);

    // Keeps the token and the queue as items of `store` (named as the files) instead of in the
    // folder: the page's lasting storage is the browser's, not a file system. Before Start.
    void KeepIn(engine::KeyValueStore& store) { _store = &store; }
    // Reads the kept token and queue, then signs in or sends what waits.
    void Start();
    // A new best of `board`; kept until the server acknowledges it.
    void Report(Board board, int value);
    // Takes the answers that came (call at a frame start); tries again once RETRY_AFTER has
    // passed since the server was last unreachable.
    void Pump();
    // On the way out: lets the requests under way finish for up to `seconds`, then abandons
    // them (what they carried stays queued).
    void Finish(double seconds);

    bool SignedIn() const { return !_token.empty(); }
    // The last request found the server unreachable (or busy); cleared by its next answer.
    bool Offline() const { return _offline; }
    const std::string& Url() const { return _url; }
    // The sign-in of this device, empty while there is none.
    const std::string& Token() const { return _token; }
    const std::string& Folder() const { return _folder; }
    // Forgets this device's sign-in here; this session stays signed out (what waits stays
    // queued) and the next start signs in anew.
    void SignOut();
    // Makes this device the player of `token` (another device's, through a link code): kept in
    // place of the old one, and what waits goes to that player.
    void Adopt(const std::string& token);
    // Tries the server again now rather than after RETRY_AFTER (the player asked).
    void TryNow();
    bool SignedOut() const { return _signedOut; }
    // Another request found `token` refused (401): when it is still this device's, forgets it
    // and signs in anew.
    void TokenRefused(const std::string& token);
    // The value of `board` waiting to be acknowledged, 0 when none.
    int Queued(Board board) const { return _queued[static_cast<int>(board)]; }

    // The queue file's text: one "BOARD VALUE" line per board. Unknown boards, values out of
    // the board's range and damaged lines are skipped; the highest value of a board is kept.
    static void ParseQueue(std::string_view text, int (&queued)[BOARDS]);
    static std::string FormatQueue(const int (&queued)[BOARDS]);
    // The token of a sign-in answer; false when the answer holds no well-formed one.
    static bool ParseToken(std::string_view json, std::string& token);
    // The values a board accepts.
    static bool InRange(Board board, int64_t value);

  private:
    enum Tag : uint64_t { SIGN_IN = 1, REPORT_FIRST = 2 };
    void Kick();
    void SignIn();
    void Answered(const engine::HttpClient::Response& response);
    void Unreachable(const engine::HttpClient::Response& response);
    void SaveQueue();
    void SaveToken();
    void ForgetToken();
    std::string PathOf(const char* name) const;
    bool ReadKept(const char* name, std::string& out) const;
    bool WriteKept(const char* name, const std::string& text) const;

    static inline ServerConnection* _current = nullptr;

    std::string _url;
    std::string _folder;
    engine::KeyValueStore* _store = nullptr;
    std::string _token;
    int _queued[BOARDS] = {0, 0};
    int _sending[BOARDS] = {0, 0};  // the value of the report under way, 0 when none
    int _acknowledged[BOARDS] = {0, 0};
    std::string _sentWith[BOARDS];  // the token a report under way went with
    bool _signingIn = false;
    bool _signedOut = false;
    bool _offline = false;
    std::chrono::steady_clock::time_point _retryAt{};
    engine::HttpClient _http;
};
