#pragma once
#include <cstdint>
#include <string>
#include <string_view>

class ServerConnection;

// On the way out of a session played with --server: sends the session's replay with the best
// level and survival best it ended on, so that the server plays it back and ranks them only
// once the replay reaches them. The answer (pending, verified or unverified, and why) goes to
// the log; the screens read the same from the server.
class ReplayScoreUpload {
  public:
    // The largest replay sent (the server takes no more).
    static constexpr std::size_t MAX_REPLAY_BYTES = 4u << 20;

    // The request body: {"replay": BASE64, "best_level": N, "survival": N} (a value below 1 is
    // left out).
    static std::string Body(std::string_view replay, int bestLevel, int survival);
    static std::string Base64(std::string_view bytes);
    // The "status" of the server's answer ("pending", "verified", "unverified"), empty when
    // the answer holds none.
    static std::string StatusOf(std::string_view json);

    // Sends it and waits up to `seconds` for the answer. Nothing is sent when the connection
    // has not signed in, or the session holds nothing to rank.
    static void Send(const ServerConnection& connection, std::string_view replay, int bestLevel,
                     int survival, double seconds);
};
