/*
 * Signs in to the game server and delivers the best scores, with at most one report per board
 * under way. Start and Report fill the queue, Kick turns what is ready into requests, and Pump
 * hands each response to Answered and then kicks again. A board's queue entry is emptied only once
 * the server has accepted or refused its value, so a failed request costs nothing but time.
 * Changes to the queue and the token go to the store when one is set, otherwise to the folder.
 * KeepIn therefore has to come before Start, which reads both back.
 */
#include "services/ServerConnection.h"

#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <utility>

#include "engine/store/KeyValueStore.h"
#include "engine/util/AtomicFile.h"
#include "engine/util/Log.h"
#include "engine/util/RegularFile.h"
#include "services/RequestDrain.h"

namespace {

constexpr std::size_t kMaxFileBytes = 4096;
constexpr std::size_t kMaxTokenBytes = 256;

// The whole of a small regular file of the folder (never through a link); false when it is
// missing, not a regular file or too large.
bool ReadSmallFile(const std::string& path, std::string& out) {
    return engine::RegularFile::Read(path, out, kMaxFileBytes, engine::RegularFile::Links::Refuse)
               .status == engine::RegularFile::Status::Read;
}

bool TokenCharacter(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '.' ||
           c == '_' || c == '-';
}

// A newline would break the two-line token file and a quote would end the value early in
// ParseToken, so the accepted characters leave out both.
bool WellFormedToken(std::string_view token) {
    if (token.empty() || token.size() > kMaxTokenBytes) return false;
    for (char c : token)
        if (!TokenCharacter(c)) return false;
    return true;
}

}  // namespace

// Trailing slashes go because each request path brings its own leading slash, and because Start
// compares this text with the address kept beside the token. An address that ends up empty is
// marked offline, and Kick then sends nothing.
ServerConnection::ServerConnection(std::string url, std::string folder)
    : _url(std::move(url)), _folder(std::move(folder)) {
    while (!_url.empty() && _url.back() == '/') _url.pop_back();
    _offline = _url.empty();
}

const char* ServerConnection::BoardName(Board board) {
    return board == Board::BestLevel ? "best_level" : "survival";
}

// Takes 64 bits so that a parsed number too large for an int is refused before anything narrows
// it.
bool ServerConnection::InRange(Board board, int64_t value) {
    return board == Board::BestLevel ? value >= 1 && value <= 100000
                                     : value >= 1 && value <= INT_MAX;
}

// Merges into `queued`: an entry is only ever raised, so a higher value already there survives.
// With "survival 40" and then "survival 25" the result is 40.
void ServerConnection::ParseQueue(std::string_view text, int (&queued)[BOARDS]) {
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        const std::size_t space = line.find(' ');
        if (space == std::string_view::npos) continue;
        const std::string_view name = line.substr(0, space);
        const std::string_view digits = line.substr(space + 1);
        // Ten digits reach at most 9999999999, which fits an int64_t, so the sum below cannot
        // overflow. A value such as 3000000000 gets through here, fails InRange, and so never
        // meets the cast to int.
        if (digits.empty() || digits.size() > 10) continue;
        int64_t value = 0;
        bool ok = true;
        for (char c : digits) {
            if (c < '0' || c > '9') ok = false;
            value = value * 10 + (c - '0');
        }
        if (!ok) continue;
        for (int b = 0; b < BOARDS; ++b) {
            const Board board = static_cast<Board>(b);
            if (name == BoardName(board) && InRange(board, value) && value > queued[b])
                queued[b] = static_cast<int>(value);
        }
    }
}

std::string ServerConnection::FormatQueue(const int (&queued)[BOARDS]) {
    std::string text;
    for (int b = 0; b < BOARDS; ++b) {
        // A board with nothing waiting gets no line, so saving an empty queue overwrites the kept
        // one with empty text.
        if (queued[b] <= 0) continue;
        text += BoardName(static_cast<Board>(b));
        text += ' ';
        text += std::to_string(queued[b]);
        text += '\n';
    }
    return text;
}

// Searches for the key's text rather than parsing the JSON. The value ends at the next quote; an
// escaped character leaves a backslash in it, which WellFormedToken refuses. `token` is left
// untouched on failure.
bool ServerConnection::ParseToken(std::string_view json, std::string& token) {
    const std::size_t key = json.find("\"token\"");
    if (key == std::string_view::npos) return false;
    // 7 is the length of the key with its two quotes.
    std::size_t at = key + 7;
    while (at < json.size() && (json[at] == ' ' || json[at] == '\t' || json[at] == '\n')) ++at;
    if (at >= json.size() || json[at] != ':') return false;
    ++at;
    while (at < json.size() && (json[at] == ' ' || json[at] == '\t' || json[at] == '\n')) ++at;
    if (at >= json.size() || json[at] != '"') return false;
    const std::size_t end = json.find('"', at + 1);
    if (end == std::string_view::npos) return false;
    const std::string_view value = json.substr(at + 1, end - at - 1);
    if (!WellFormedToken(value)) return false;
    token.assign(value);
    return true;
}

std::string ServerConnection::PathOf(const char* name) const { return _folder + "/" + name; }

// Start treats a false result as nothing kept, whatever the reason for it.
bool ServerConnection::ReadKept(const char* name, std::string& out) const {
    if (_store)
        return _store->ReadString(name, out, kMaxFileBytes).status ==
               engine::KeyValueStore::ReadStatus::Value;
    return ReadSmallFile(PathOf(name), out);
}

bool ServerConnection::WriteKept(const char* name, const std::string& text) const {
    if (_store) return _store->WriteString(name, text).ok;
    return engine::AtomicFile::WriteText(PathOf(name), text, 0600);
}

void ServerConnection::Start() {
    if (_url.empty()) return;
    if (!_folder.empty() || _store) {
        // The token is kept with the server it came from: another server signs in anew.
        std::string text;
        if (ReadKept(TOKEN_FILE, text)) {
            const std::size_t end = text.find('\n');
            const std::string_view url = std::string_view(text).substr(0, end);
            std::string_view rest = end == std::string::npos
                                        ? std::string_view()
                                        : std::string_view(text).substr(end + 1);
            while (!rest.empty() && rest.back() == '\n') rest.remove_suffix(1);
            // On a mismatch `_token` stays empty, which is what makes Kick sign in.
            if (url == _url && WellFormedToken(rest)) _token.assign(rest);
        }
        // Read whether or not the token matched: scores waiting from an earlier run go to
        // whichever player signs in next.
        if (ReadKept(QUEUE_FILE, text)) ParseQueue(text, _queued);
    }
    engine::Log::Info("game server %s: %s", _url.c_str(),
                      _token.empty() ? "signing in" : "signed in before");
    Kick();
}

// Only a value above both the waiting and the acknowledged one counts: after 12 is acknowledged,
// 12 or 10 does nothing and 13 is queued. The acknowledged values live in memory only, so a later
// run may send the same best again. The queue is saved before the request goes, so a crash in
// between loses nothing already written.
void ServerConnection::Report(Board board, int value) {
    const int b = static_cast<int>(board);
    if (!InRange(board, value) || value <= _queued[b] || value <= _acknowledged[b]) return;
    _queued[b] = value;
    SaveQueue();
    Kick();
}

// Can be called repeatedly without doubling requests: `_signingIn` and `_sending` mark what is
// already under way. Without a token only the sign-in goes out; the reports follow when its answer
// makes Pump kick again.
void ServerConnection::Kick() {
    if (_signedOut || _url.empty()) return;
    // Once `_retryAt` has passed requests go out although `_offline` is still set; an answer has
    // to clear it.
    if (_offline && std::chrono::steady_clock::now() < _retryAt) return;
    if (_token.empty()) {
        SignIn();
        return;
    }
    for (int b = 0; b < BOARDS; ++b) {
        // A board with a report under way is skipped even if its queued value has since risen; the
        // higher one goes after the answer.
        if (_queued[b] <= 0 || _sending[b] != 0) continue;
        _sending[b] = _queued[b];
        engine::HttpClient::Request request;
        request.tag = REPORT_FIRST + static_cast<uint64_t>(b);
        request.method = "POST";
        request.url = _url + "/v1/leaderboards/" + BoardName(static_cast<Board>(b)) + "/scores";
        request.body = "{\"value\": " + std::to_string(_queued[b]) + "}";
        request.bearerToken = _token;
        // Kept so that a 401 can be matched to the token it was about, as `_token` may have
        // changed by then.
        _sentWith[b] = _token;
        _http.Send(std::move(request));
    }
}

// Without the flag, the empty token would make the next Kick sign in as a new player. Report still
// queues and saves values meanwhile.
void ServerConnection::SignOut() {
    ForgetToken();
    _signedOut = true;
}

// A malformed token changes nothing, so the present sign-in stays. Clearing `_offline` lets the
// final Kick send without waiting for the retry time.
void ServerConnection::Adopt(const std::string& token) {
    if (!WellFormedToken(token)) return;
    _token = token;
    _signedOut = false;
    _offline = false;
    // What the server acknowledged was the old player's.
    for (int& value : _acknowledged) value = 0;
    SaveToken();
    Kick();
}

void ServerConnection::TokenRefused(const std::string& token) {
    // A request made without a sign-in has an empty token, which would otherwise equal an empty
    // `_token`. When several requests fail with the same token, the first clears it and the rest
    // stop here.
    if (token.empty() || token != _token) return;
    engine::Log::Warning("game server %s no longer knows this player: signing in anew",
                         _url.c_str());
    ForgetToken();
    Kick();
}

void ServerConnection::TryNow() {
    // The clock's zero point counts as passed, so the back-off check in Kick no longer holds
    // anything up.
    _retryAt = {};
    Kick();
}

void ServerConnection::SignIn() {
    if (_signingIn) return;
    _signingIn = true;
    engine::HttpClient::Request request;
    request.tag = SIGN_IN;
    request.method = "POST";
    request.url = _url + "/v1/players";
    request.body = "{}";
    _http.Send(std::move(request));
}

void ServerConnection::Pump() {
    engine::HttpClient::Response response;
    bool answered = false;
    while (_http.Poll(response)) {
        Answered(response);
        answered = true;
    }
    // A missing token counts as waiting too, so a failed sign-in is tried again even with no score
    // queued.
    const bool waiting = _token.empty() || _queued[0] > 0 || _queued[1] > 0;
    if (answered || (_offline && waiting && std::chrono::steady_clock::now() >= _retryAt)) Kick();
}

// Logs only on the change to offline, so repeated failures stay quiet, but each one moves the next
// try to RETRY_AFTER from now. The queue is not touched.
void ServerConnection::Unreachable(const engine::HttpClient::Response& response) {
    if (!_offline) {
        if (response.status == 0)
            engine::Log::Warning("game server %s unreachable (%s): scores are kept and sent later",
                                 _url.c_str(), response.error.c_str());
        else
            engine::Log::Warning("game server %s answered %d: scores are kept and sent later",
                                 _url.c_str(), response.status);
    }
    _offline = true;
    _retryAt = std::chrono::steady_clock::now() + RETRY_AFTER;
}

void ServerConnection::Answered(const engine::HttpClient::Response& response) {
    // Status 0 means no HTTP answer came. These cases are worth retrying with the same value;
    // other failures of a report are final.
    const bool busy = response.status == 0 || response.status == 429 || response.status >= 500;
    if (response.tag == SIGN_IN) {
        // Cleared before the early return below, or no later sign-in could ever start.
        _signingIn = false;
        std::string token;
        // Signed out, or given another player's sign-in, while this one was under way.
        if (_signedOut || !_token.empty()) return;
        if (response.status == 201 && ParseToken(response.body, token)) {
            _token = std::move(token);
            _offline = false;
            SaveToken();
            engine::Log::Info("game server %s: signed in as a new player", _url.c_str());
        } else if (busy) {
            Unreachable(response);
        } else {
            engine::Log::Warning("game server %s refused the sign-in (%d)", _url.c_str(),
                                 response.status);
            // A refusal backs off as well: Pump kicks after any answer, and with no token that
            // would send a new sign-in straight away, over and over.
            Unreachable(response);
        }
        return;
    }
    // The subtraction is unsigned: tag 3 gives index 1, while a tag below REPORT_FIRST wraps to a
    // huge number and is dropped by the check.
    const uint64_t index = response.tag - REPORT_FIRST;
    if (index >= BOARDS) return;
    const int b = static_cast<int>(index);
    const int sent = _sending[b];
    // Frees the board for its next report whatever the outcome; `sent` keeps the value the answer
    // is about.
    _sending[b] = 0;
    if (response.status == 200) {
        _offline = false;
        if (sent > _acknowledged[b]) _acknowledged[b] = sent;
        // With 12 sent and 15 reported meanwhile, 12 is acknowledged, 15 stays queued and Pump's
        // Kick sends it next.
        if (_queued[b] <= sent) {
            _queued[b] = 0;
            SaveQueue();
        }
    } else if (response.status == 401) {
        // A report sent before this device signed out or took another player's sign-in.
        if (_sentWith[b] != _token) return;
        // The token no longer counts (the player was deleted or signed out): a new player.
        engine::Log::Warning("game server %s no longer knows this player: signing in anew",
                             _url.c_str());
        // No Kick is needed here, as Pump makes one after the answers. The score stays queued and
        // goes to the new player.
        ForgetToken();
    } else if (busy) {
        Unreachable(response);
    } else {
        // The server will refuse this value whenever it is sent: keeping it would retry forever.
        engine::Log::Warning("game server %s refused the %s score %d (%d)", _url.c_str(),
                             BoardName(static_cast<Board>(b)), sent, response.status);
        // A higher value queued since then has not been refused yet, so it stays.
        if (_queued[b] <= sent) {
            _queued[b] = 0;
            SaveQueue();
        }
    }
}

// Nothing is saved here because each change to the queue was written when it happened.
void ServerConnection::Finish(double seconds) {
    RequestDrain::Run(_http, seconds, [this] { Pump(); });
    if (_http.Outstanding() > 0)
        engine::Log::Info("game server %s: unsent scores are kept for the next start",
                          _url.c_str());
}

void ServerConnection::SaveQueue() {
    if (_folder.empty() && !_store) return;
    if (!WriteKept(QUEUE_FILE, FormatQueue(_queued)))
        engine::Log::Warning("could not keep the unsent scores in %s: %s",
                             PathOf(QUEUE_FILE).c_str(), std::strerror(errno));
}

void ServerConnection::SaveToken() {
    if (_folder.empty() && !_store) return;
    // The address goes on the first line and the token on the second, as Start splits them.
    if (!WriteKept(TOKEN_FILE, _url + "\n" + _token + "\n"))
        engine::Log::Warning("could not keep the server sign-in in %s: %s",
                             PathOf(TOKEN_FILE).c_str(), std::strerror(errno));
}

// The result of unlink is ignored: a missing file already means there is no sign-in.
void ServerConnection::ForgetToken() {
    _token.clear();
    if (_store)
        _store->WriteString(TOKEN_FILE, "");  // a store has no removal: an empty item is none
    else if (!_folder.empty())
        ::unlink(PathOf(TOKEN_FILE).c_str());
}
