#include "services/ReplayScoreUpload.h"

#include <chrono>
#include <thread>

#include "engine/platform/HttpClient.h"
#include "engine/util/Log.h"
#include "services/ServerConnection.h"

std::string ReplayScoreUpload::Base64(std::string_view bytes) {
    static constexpr char kDigits[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 2 < bytes.size(); i += 3) {
        const auto n = static_cast<uint32_t>(static_cast<unsigned char>(bytes[i])) << 16 |
                       static_cast<uint32_t>(static_cast<unsigned char>(bytes[i + 1])) << 8 |
                       static_cast<unsigned char>(bytes[i + 2]);
        out += kDigits[n >> 18];
        out += kDigits[(n >> 12) & 63];
        out += kDigits[(n >> 6) & 63];
        out += kDigits[n & 63];
    }
    if (i < bytes.size()) {
        const bool two = i + 1 < bytes.size();
        const auto n =
            static_cast<uint32_t>(static_cast<unsigned char>(bytes[i])) << 16 |
            (two ? static_cast<uint32_t>(static_cast<unsigned char>(bytes[i + 1])) << 8 : 0u);
        out += kDigits[n >> 18];
        out += kDigits[(n >> 12) & 63];
        out += two ? kDigits[(n >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

std::string ReplayScoreUpload::Body(std::string_view replay, int bestLevel, int survival) {
    std::string body = "{\"replay\": \"" + Base64(replay) + "\"";
    if (bestLevel >= 1) body += ", \"best_level\": " + std::to_string(bestLevel);
    if (survival >= 1) body += ", \"survival\": " + std::to_string(survival);
    body += "}";
    return body;
}

std::string ReplayScoreUpload::StatusOf(std::string_view json) {
    const std::size_t key = json.find("\"status\"");
    if (key == std::string_view::npos) return {};
    const std::size_t open = json.find('"', json.find(':', key));
    if (open == std::string_view::npos) return {};
    const std::size_t close = json.find('"', open + 1);
    if (close == std::string_view::npos || close - open > 16) return {};
    return std::string(json.substr(open + 1, close - open - 1));
}

void ReplayScoreUpload::Send(const ServerConnection& connection, std::string_view replay,
                             int bestLevel, int survival, double seconds) {
    if (bestLevel < 1 && survival < 1) return;
    if (!connection.SignedIn()) {
        engine::Log::Info("game server %s: not signed in, this session's replay is not sent",
                          connection.Url().c_str());
        return;
    }
    if (replay.empty() || replay.size() > MAX_REPLAY_BYTES) {
        engine::Log::Warning(
            "game server %s: this session's replay (%zu bytes) is not sent: its scores stay "
            "off the boards",
            connection.Url().c_str(), replay.size());
        return;
    }
    engine::HttpClient http;
    engine::HttpClient::Request request;
    request.method = "POST";
    request.url = connection.Url() + "/v1/players/me/replays";
    request.body = Body(replay, bestLevel, survival);
    request.bearerToken = connection.Token();
    http.Send(std::move(request));
    const auto deadline = std::chrono::steady_clock::now() +
                          std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                              std::chrono::duration<double>(seconds));
    engine::HttpClient::Response response;
    while (!http.Poll(response)) {
        if (std::chrono::steady_clock::now() >= deadline) {
            http.Abort();
            engine::Log::Warning("game server %s: no answer to this session's replay in time",
                                 connection.Url().c_str());
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (response.status == 202 || response.status == 200)
        engine::Log::Info("game server %s: this session's replay (level %d, survival %d) is %s",
                          connection.Url().c_str(), bestLevel, survival,
                          StatusOf(response.body).c_str());
    else
        engine::Log::Warning("game server %s refused this session's replay (%d%s%s)",
                             connection.Url().c_str(), response.status,
                             response.error.empty() ? "" : ": ", response.error.c_str());
}
