/*
 * Keeps a queue of achievement ids and posts each one until the server accepts or refuses it.
 * Report adds an id and tries to send at once; Update sends what is not under way, provided the
 * connection is signed in and the retry pause is over. Answered finds the item by the sequence in
 * the tag and either removes it or frees it for the next Update.
 */
#include "services/ServerAchievementReports.h"

#include <cstddef>
#include <utility>

#include "engine/util/Log.h"

namespace {

// The game's achievement ids: they go into the request's JSON as they stand.
bool WellFormedId(std::string_view id) {
    // The allowed characters include no quote or backslash, so an id cannot break the JSON string
    // that Update builds around it.
    if (id.empty() || id.size() > 64) return false;
    for (char c : id)
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_')) return false;
    return true;
}

bool Busy(int status) { return status == 0 || status == 429 || status >= 500; }

}  // namespace

void ServerAchievementReports::Report(std::string_view id) {
    // When the list is full a new id is dropped without a message; those already waiting keep
    // their places.
    if (!WellFormedId(id) || _items.size() >= kMaxWaiting) return;
    for (const Item& item : _items)
        if (item.id == id) return;
    _items.push_back({std::string(id), std::string(), 0});
    Update();
}

std::vector<std::string> ServerAchievementReports::Waiting() const {
    std::vector<std::string> ids;
    for (const Item& item : _items) ids.push_back(item.id);
    return ids;
}

void ServerAchievementReports::Update() {
    if (_items.empty() || !_connection.SignedIn()) return;
    // One pause holds back the whole list, newly reported ids included. Its initial value is the
    // clock's epoch, so the first send is not delayed.
    if (std::chrono::steady_clock::now() < _retryAt) return;
    for (Item& item : _items) {
        if (item.sent != 0) continue;
        // Incremented before use, so numbers start at 1 and 0 stays free to mean that no report is
        // under way.
        item.sent = ++_sequence;
        // Remembered per item, because the connection may hold another token by the time the
        // answer arrives.
        item.token = _connection.Token();
        engine::HttpClient::Request request;
        request.tag = TAG | item.sent;
        request.method = "POST";
        request.url = _connection.Url() + "/v1/players/me/achievements";
        request.body = "{\"id\": \"" + item.id + "\", \"progress\": 100}";
        request.bearerToken = item.token;
        _http.Send(std::move(request));
    }
}

void ServerAchievementReports::Answered(const engine::HttpClient::Response& response) {
    if ((response.tag & TAG_KIND_MASK) != TAG) return;
    const uint64_t sequence = response.tag & ~TAG_KIND_MASK;
    for (std::size_t i = 0; i < _items.size(); ++i) {
        Item& item = _items[i];
        if (item.sent != sequence) continue;
        // Frees the item first: the branches that do not erase it leave it ready for a later
        // Update.
        item.sent = 0;
        if (response.status == 200) {
            // Acknowledged for the player it was sent as; another sign-in since needs it too.
            if (item.token == _connection.Token())
                _items.erase(_items.begin() + static_cast<std::ptrdiff_t>(i));
        } else if (response.status == 401) {
            // The item stays and no pause is set, so it goes out again as soon as Update finds the
            // connection signed in.
            _connection.TokenRefused(item.token);
        } else if (Busy(response.status)) {
            _retryAt = std::chrono::steady_clock::now() + ServerConnection::RETRY_AFTER;
        } else {
            // Refused whatever the time (an achievement this server does not know).
            engine::Log::Warning("game server %s refused the achievement %s (%d)",
                                 _connection.Url().c_str(), item.id.c_str(), response.status);
            _items.erase(_items.begin() + static_cast<std::ptrdiff_t>(i));
        }
        // Sequences are unique, so one match is enough. Leaving here also matters after an erase,
        // when the item reference and the index no longer fit the list.
        return;
    }
}
