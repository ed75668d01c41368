#pragma once
#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/HttpClient.h"
#include "services/ServerConnection.h"

// Unlocked achievements told to the game server. Each waits here until the server acknowledges
// it and is sent again after a failure; the server keeps the highest progress, so sending one
// twice does no harm. Nothing is kept in a file: the game tells every achievement its record
// has earned at each start, so what a run could not send goes with the next.
class ServerAchievementReports {
  public:
    static constexpr uint64_t TAG = 3ull << 56;
    static constexpr uint64_t TAG_KIND_MASK = 0xFFull << 56;
    static constexpr std::size_t kMaxWaiting = 64;

    ServerAchievementReports(ServerConnection& connection, engine::HttpClient& http)
        : _connection(connection), _http(http) {}

    // `id` unlocked; ignored when it already waits.
    void Report(std::string_view id);
    // Achievements not acknowledged yet, in the order reported.
    std::vector<std::string> Waiting() const;

    // Sends what waits once signed in, and again RETRY_AFTER after a failure.
    void Update();
    void Answered(const engine::HttpClient::Response& response);

  private:
    struct Item {
        std::string id;
        std::string token;  // the token it was sent with
        uint64_t sent = 0;  // the tag's sequence of the report under way, 0 when none
    };

    ServerConnection& _connection;
    engine::HttpClient& _http;
    std::vector<Item> _items;
    uint64_t _sequence = 0;
    std::chrono::steady_clock::time_point _retryAt{};
};
