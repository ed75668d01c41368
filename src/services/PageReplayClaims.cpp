/*
 * Queues the replays of this page's visits, keeps them as text in the page's store and posts them
 * to the game server one at a time. Start fills the queue from the store and has to run before
 * Hidden, since Keep rewrites the stored text from the queue alone. Hidden adds or replaces this
 * visit's entry; Pump hands arrived answers to Take and sends the next entry that is due. The
 * serial of the request in flight ties its answer to an entry, which stays queued until the server
 * gives a final answer or newer entries push it out.
 */
#include "services/PageReplayClaims.h"

#include <algorithm>

#include "engine/store/KeyValueStore.h"
#include "engine/util/Log.h"
#include "services/ReplayScoreUpload.h"
#include "services/ServerConnection.h"

namespace {

// Parse refuses text that does not begin with exactly this line, so a change to the line format
// below it needs a new head.
constexpr std::string_view kHead = "kestrony replays 1\n";
constexpr std::size_t kMaxVisit = 40;

// A space ends the visit and a line feed ends the entry in the stored text, so neither may occur
// in a name: "a1-7" reads, "a 1" and "A1" do not.
bool VisitReads(std::string_view visit) {
    return !visit.empty() && visit.size() <= kMaxVisit &&
           visit.find_first_not_of("0123456789abcdefghijklmnopqrstuvwxyz-") ==
               std::string_view::npos;
}

}  // namespace

// `server` and `store` are held by reference and must outlive this object. `visit` is not checked
// here: one that VisitReads refuses would be written by Format and dropped by the next Parse.
PageReplayClaims::PageReplayClaims(ServerConnection& server, engine::KeyValueStore& store,
                                   std::string visit)
    : _server(server), _store(store), _visit(std::move(visit)) {}

// Leaves `_current` alone when another instance has been set in the meantime.
PageReplayClaims::~PageReplayClaims() {
    if (_current == this) _current = nullptr;
}

std::string PageReplayClaims::Format(const std::vector<Entry>& entries) {
    std::string text(kHead);
    for (const Entry& e : entries) {
        text += e.visit;
        text += ' ';
        text += e.body;
        text += '\n';
    }
    return text;
}

std::vector<PageReplayClaims::Entry> PageReplayClaims::Parse(std::string_view text) {
    std::vector<Entry> entries;
    if (text.substr(0, kHead.size()) != kHead) return entries;
    text.remove_prefix(kHead.size());
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        // A line cut short (the store was full) is no request body.
        if (end == std::string_view::npos) break;
        const std::string_view line = text.substr(0, end);
        text.remove_prefix(end + 1);
        // The first space is the separator, because the body has spaces of its own: `a1 {"replay":
        // "TWE="}` splits into `a1` and the whole object.
        const std::size_t space = line.find(' ');
        if (space == std::string_view::npos) continue;
        const std::string_view visit = line.substr(0, space);
        const std::string_view body = line.substr(space + 1);
        if (!VisitReads(visit) || body.size() < 2 || body.front() != '{' || body.back() != '}' ||
            body.size() > ReplayScoreUpload::MAX_REPLAY_BYTES * 2)
            continue;
        entries.push_back({std::string(visit), std::string(body)});
    }
    // Entries are stored oldest first, so the surplus comes off the front: of ten, the first two
    // go.
    if (entries.size() > MAX_WAITING)
        entries.erase(entries.begin(), entries.end() - static_cast<long>(MAX_WAITING));
    return entries;
}

void PageReplayClaims::Start() {
    std::string text;
    const engine::KeyValueStore::ReadResult read =
        _store.ReadString(KEY, text, MAX_KEPT_BYTES + kHead.size());
    if (read.status == engine::KeyValueStore::ReadStatus::Absent || text.empty()) return;
    _waiting = Parse(text);
    // Parse leaves each serial at 0; numbers from the running counter let Take tell the entries
    // apart.
    for (Entry& e : _waiting) e.serial = _nextSerial++;
    if (_waiting.empty())
        engine::Log::Warning(
            "game server %s: the page's waiting replays do not read; they are dropped",
            _server.Url().c_str());
    else
        engine::Log::Info("game server %s: %zu replay%s of earlier visits wait%s to be sent",
                          _server.Url().c_str(), _waiting.size(), _waiting.size() == 1 ? "" : "s",
                          _waiting.size() == 1 ? "s" : "");
}

void PageReplayClaims::Hidden(std::string_view replay, int bestLevel, int survival) {
    if (replay.empty() || replay.size() > ReplayScoreUpload::MAX_REPLAY_BYTES) {
        engine::Log::Warning(
            "game server %s: this visit's replay (%zu bytes) is not sent: its scores stay off "
            "the boards",
            _server.Url().c_str(), replay.size());
        // An earlier, shorter replay of this visit stays in the queue and is still sent.
        return;
    }
    std::string body = ReplayScoreUpload::Body(replay, bestLevel, survival);
    // The visit's earlier replay is a part of this one: it goes no more, even when on its way
    // now (its answer then finds it gone).
    auto mine = std::find_if(_waiting.begin(), _waiting.end(),
                             [this](const Entry& e) { return e.visit == _visit; });
    if (mine == _waiting.end()) {
        _waiting.push_back({_visit, std::string()});
        mine = _waiting.end() - 1;
    }
    mine->body = std::move(body);
    // The new serial marks the body as changed. If the old body went out as serial 3 and the entry
    // is now 4, the answer to 3 matches no entry in Take, and 4 stays queued to be sent.
    mine->serial = _nextSerial++;
    if (_waiting.size() > MAX_WAITING) _waiting.erase(_waiting.begin());
    Keep();
    // Perhaps the page's last moment: sent now, whatever the retry time.
    if (!_sending) SendNext();
}

void PageReplayClaims::Keep() {
    // The newest that fit in the store's share; an older one past it lives as long as the page.
    std::size_t from = _waiting.size(), bytes = kHead.size();
    // Walks back from the newest and stops at the first that does not fit; the 2 counts the space
    // and line feed Format adds. With bodies of 1,500,000 and then 900,000 bytes, the newer fits
    // in the 2,097,152 allowed, the older would pass it, and `from` ends at 1.
    while (from > 0 &&
           bytes + _waiting[from - 1].visit.size() + _waiting[from - 1].body.size() + 2 <=
               MAX_KEPT_BYTES) {
        --from;
        bytes += _waiting[from].visit.size() + _waiting[from].body.size() + 2;
    }
    if (from > 0)
        engine::Log::Warning(
            "game server %s: %zu waiting replay%s too large to keep in the page's storage",
            _server.Url().c_str(), from, from == 1 ? " is" : "s are");
    const std::vector<Entry> kept(_waiting.begin() + static_cast<long>(from), _waiting.end());
    // An empty item is none: a store has no removal.
    const engine::KeyValueStore::WriteResult wrote =
        _store.WriteString(KEY, kept.empty() ? std::string() : Format(kept));
    if (!wrote.ok)
        engine::Log::Warning("game server %s: could not keep the waiting replays: %s",
                             _server.Url().c_str(), wrote.reason.c_str());
}

void PageReplayClaims::SendNext() {
    if (_sending || _waiting.empty() || !_server.SignedIn()) return;
    const Entry& next = _waiting.front();
    engine::HttpClient::Request request;
    request.tag = next.serial;
    request.method = "POST";
    request.url = _server.Url() + "/v1/players/me/replays";
    request.body = next.body;
    request.bearerToken = _server.Token();
    request.keepAlive = true;  // the page may be going away
    _sending = true;
    _sentSerial = next.serial;
    // The connection may hold another token by the time the answer comes, so the one actually used
    // is remembered for TokenRefused.
    _sentToken = _server.Token();
    _http.Send(std::move(request));
}

void PageReplayClaims::Pump() {
    engine::HttpClient::Response response;
    while (_http.Poll(response)) Take(response);
    // The retry time is tested here and not in SendNext, which lets Hidden send without waiting
    // for it.
    if (!_sending && !_waiting.empty() && std::chrono::steady_clock::now() >= _retryAt) SendNext();
}

void PageReplayClaims::Take(const engine::HttpClient::Response& response) {
    if (!_sending || response.tag != _sentSerial) return;
    _sending = false;
    const int status = response.status;
    // Handled before the final answers below, which would erase the entry. No retry time is set:
    // SendNext holds back until the connection is signed in.
    if (status == 401) {
        // Sent again once signed in anew (as another player, whose record it does not start
        // from: the server says so).
        _server.TokenRefused(_sentToken);
        return;
    }
    if (ReplayScoreUpload::SendAgain(status)) {
        _retryAt = std::chrono::steady_clock::now() + RETRY_AFTER;
        engine::Log::Warning("game server %s: a replay of the page waits to be sent again (%d%s%s)",
                             _server.Url().c_str(), status, response.error.empty() ? "" : ": ",
                             response.error.c_str());
        return;
    }
    // The clock's epoch lies in the past, so the next Pump may send the following entry at once.
    _retryAt = {};
    const auto sent = std::find_if(_waiting.begin(), _waiting.end(),
                                   [this](const Entry& e) { return e.serial == _sentSerial; });
    if (sent != _waiting.end()) {
        _waiting.erase(sent);
        Keep();
    }
    if (status == 202)
        engine::Log::Info("game server %s: a replay of the page is %s", _server.Url().c_str(),
                          ReplayScoreUpload::StatusOf(response.body).c_str());
    else
        engine::Log::Warning("game server %s refused a replay of the page (%d)",
                             _server.Url().c_str(), status);
}
