#pragma once
#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class ServerConnection;
namespace engine {
class HttpClient;
}

// On the way out of a session played with --server: sends the session's replay with the best
// level and survival best it ended on, so that the server plays it back and ranks them only
// once the replay reaches them. The answer (pending, verified or unverified, and why) goes to
// the log; the screens read the same from the server. A replay the server did not take (it
// was down, busy or never answered) waits in the data folder's REPLAY_FOLDER and goes first,
// in the order played, the next time: the server verifies each session from the record the
// one before it ended on.
class ReplayScoreUpload {
  public:
    // The largest replay sent (the server takes no more).
    static constexpr std::size_t MAX_REPLAY_BYTES = 4u << 20;
    static constexpr const char* REPLAY_FOLDER = "server-replays";
    // The waiting replays kept, the oldest dropped past it.
    static constexpr std::size_t MAX_WAITING = 8;

    // The request body: {"replay": BASE64, "best_level": N, "survival": N} (a value below 1 is
    // left out).
    static std::string Body(std::string_view replay, int bestLevel, int survival);
    static std::string Base64(std::string_view bytes);
    // The "status" of the server's answer ("pending", "verified", "unverified"), empty when
    // the answer holds none.
    static std::string StatusOf(std::string_view json);
    // The "claim" id of a 202 answer, as its digits; empty when it holds none.
    static std::string ClaimOf(std::string_view json);
    // The status and reason of `claim` in a GET /v1/players/me/replays answer; false when the
    // answer does not list it.
    static bool ClaimOutcome(std::string_view json, const std::string& claim, std::string& status,
                             std::string& reason);
    // Whether an answer means the body must be sent again later (no answer, 429, 5xx).
    static bool SendAgain(int status);

    // Sends the replays waiting in `folder` (the data folder, empty for none), then this one,
    // and waits up to `seconds` for the answers; what is not taken waits in `folder`.
    static void Send(const ServerConnection& connection, const std::string& folder,
                     std::string_view replay, int bestLevel, int survival, double seconds);

  private:
    // Asks how the server decided `claim` until it has, or `deadline`; logs the outcome.
    static void FollowClaim(engine::HttpClient& http, const ServerConnection& connection,
                            const std::string& claim,
                            std::chrono::steady_clock::time_point deadline);
    // The waiting bodies' paths, oldest first.
    static std::vector<std::string> Waiting(const std::string& folder);
    static void Keep(const std::string& folder, const std::string& body);
};
