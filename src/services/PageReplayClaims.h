#pragma once
#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/HttpClient.h"

class ServerConnection;
namespace engine {
class KeyValueStore;
}

// The page's sessions sent with their scores (POST /v1/players/me/replays), so that they rank
// once the server has played them back. A page has no way out: its loop never returns and a
// closed tab runs nothing more. So whenever it is hidden (its record just saved) the visit's
// replay so far, ended there, goes with the bests the record holds. Each covers the visit from
// its start: a later one of the same visit replaces an earlier one still waiting. What the
// server has not taken waits in the page's store (KEY) and goes first, in the order played,
// one at a time: the server verifies a visit from the record the one before it ended on.
class PageReplayClaims {
  public:
    static constexpr const char* KEY = "server-replays";
    static constexpr std::size_t MAX_WAITING = 8;  // the oldest dropped past it
    // The store's share for waiting replays, beside the record (a browser's storage is small);
    // a replay past it is sent but not kept.
    static constexpr std::size_t MAX_KEPT_BYTES = 2u << 20;
    static constexpr std::chrono::seconds RETRY_AFTER{15};

    // `visit`: this page load's name among the waiting ones (its session's start).
    PageReplayClaims(ServerConnection& server, engine::KeyValueStore& store, std::string visit);
    PageReplayClaims(const PageReplayClaims&) = delete;
    PageReplayClaims& operator=(const PageReplayClaims&) = delete;
    ~PageReplayClaims();

    static PageReplayClaims* Current() { return _current; }
    static void SetCurrent(PageReplayClaims* claims) { _current = claims; }

    // Reads the replays earlier visits left waiting.
    void Start();
    // The page was hidden: `replay` is the visit so far; kept, then sent at once when nothing
    // else is on its way.
    void Hidden(std::string_view replay, int bestLevel, int survival);
    // Takes the answers that came and sends what is due (call at a frame start).
    void Pump();
    // An answer, as Pump takes it (tests feed answers here).
    void Take(const engine::HttpClient::Response& response);

    std::size_t waiting() const { return _waiting.size(); }
    bool sending() const { return _sending; }

    // The store's text for `entries` (visit, body) and back; a line that does not read is
    // dropped.
    struct Entry {
        std::string visit;
        std::string body;
        uint64_t serial = 0;  // this run's name for it, not kept
    };
    static std::string Format(const std::vector<Entry>& entries);
    static std::vector<Entry> Parse(std::string_view text);

  private:
    void SendNext();
    void Keep();

    static inline PageReplayClaims* _current = nullptr;

    ServerConnection& _server;
    engine::KeyValueStore& _store;
    std::string _visit;
    std::vector<Entry> _waiting;  // oldest first
    uint64_t _nextSerial = 1;
    bool _sending = false;
    uint64_t _sentSerial = 0;
    std::string _sentToken;
    std::chrono::steady_clock::time_point _retryAt{};
    engine::HttpClient _http;
};
