/*
 * Fetches a leaderboard page and the player's achievements on request and holds the latest result
 * for a screen to read. Each request raises its list's sequence number, which travels in the tag,
 * so that Answered can tell a current reply from an overtaken one. A request made before the
 * sign-in is complete may be held back until Update, called each frame, sees how the sign-in went.
 * Each change of a list's state raises the version that screens compare.
 */
#include "services/ServerLists.h"

#include <utility>

#include "engine/render/Font.h"
#include "engine/util/Log.h"

namespace {

// These failures are expected while a server is down or overloaded, so the board's refusal warning
// leaves them out.
bool Busy(int status) { return status == 0 || status == 429 || status >= 500; }

// Names keep what the game's font can draw.
bool Drawable(uint32_t codepoint) {
    // Glyph 0 stands for a missing character. With no font loaded there is nothing to judge by,
    // and every character passes.
    engine::Font* font = engine::Font::Default();
    return !font || font->GlyphIndex(codepoint) != 0;
}

}  // namespace

void ServerLists::RequestBoard(ServerConnection::Board board, Period period) {
    _board = board;
    _period = period;
    _boardState = State::Loading;
    _page = ServerAnswers::BoardPage();
    ++_boardSequence;
    ++_version;
    // Signing in is under way: the board is asked for with the token, so that it places this
    // player too.
    _boardWaits = !_connection.SignedIn() && !_connection.SignedOut() && !_connection.Offline();
    // A signed-out or offline session will not get a token soon, so its request goes at once
    // without one.
    if (!_boardWaits) SendBoard();
}

void ServerLists::RequestAchievements() {
    _achievementsState = State::Loading;
    _achievements.clear();
    ++_achievementsSequence;
    ++_version;
    // Unlike the board, this has no use without a player, so it waits even when signed out; the
    // next Update then settles it as Offline.
    _achievementsWait = !_connection.SignedIn();
    if (!_achievementsWait) SendAchievements();
}

// The connection's back-off is lifted first, then each list is fetched afresh. A list still Idle
// was never asked for and stays so.
void ServerLists::Retry() {
    _connection.TryNow();
    if (_boardState != State::Idle) RequestBoard(_board, _period);
    if (_achievementsState != State::Idle) RequestAchievements();
}

void ServerLists::Update() {
    // When the sign-in fails the board is still asked for, without a token, and its own answer
    // decides the state.
    if (_boardWaits && (_connection.SignedIn() || _connection.Offline())) {
        _boardWaits = false;
        SendBoard();
    }
    if (_achievementsWait) {
        if (_connection.SignedIn()) {
            _achievementsWait = false;
            SendAchievements();
        } else if (_connection.Offline() || _connection.SignedOut()) {
            // Achievements are a player's: without a sign-in there are none to show.
            _achievementsWait = false;
            _achievementsState = State::Offline;
            ++_version;
        }
    }
}

void ServerLists::SendBoard() {
    engine::HttpClient::Request request;
    // The top byte holds the kind and the lower 56 bits the sequence: the third board request
    // carries TAG_BOARD | 3, which Answered splits again with TAG_KIND_MASK.
    request.tag = TAG_BOARD | _boardSequence;
    request.url = _connection.Url() + "/v1/leaderboards/" + ServerConnection::BoardName(_board) +
                  "?limit=" + std::to_string(kTopLimit) + "&period=" + PeriodName(_period);
    request.bearerToken = _connection.Token();
    _boardToken = request.bearerToken;
    _http.Send(std::move(request));
}

void ServerLists::SendAchievements() {
    engine::HttpClient::Request request;
    request.tag = TAG_ACHIEVEMENTS | _achievementsSequence;
    request.url = _connection.Url() + "/v1/players/me/achievements";
    request.bearerToken = _connection.Token();
    _achievementsToken = request.bearerToken;
    _http.Send(std::move(request));
}

// Receives the responses of the whole shared client, so tags of other kinds pass through without
// effect.
void ServerLists::Answered(const engine::HttpClient::Response& response) {
    const uint64_t kind = response.tag & TAG_KIND_MASK;
    const uint64_t sequence = response.tag & ~TAG_KIND_MASK;
    std::string problem;
    if (kind == TAG_BOARD) {
        if (sequence != _boardSequence) return;  // a board asked for before the one shown
        if (response.status == 200 &&
            ServerAnswers::ParseBoard(response.body, _page, problem, Drawable)) {
            _boardState = State::Ready;
        } else {
            // Passes the token the request went with, so that a refusal of an old one does not
            // cost the device a newer sign-in.
            if (response.status == 401) _connection.TokenRefused(_boardToken);
            if (response.status == 200)
                engine::Log::Warning("game server %s sent a board that cannot be read: %s",
                                     _connection.Url().c_str(), problem.c_str());
            else if (!Busy(response.status))
                engine::Log::Warning("game server %s refused the board (%d)",
                                     _connection.Url().c_str(), response.status);
            // Resets whatever a failed parse left behind, so the page is empty whenever the state
            // is Offline.
            _page = ServerAnswers::BoardPage();
            _boardState = State::Offline;
        }
        ++_version;
    } else if (kind == TAG_ACHIEVEMENTS) {
        if (sequence != _achievementsSequence) return;
        if (response.status == 200 &&
            ServerAnswers::ParseAchievements(response.body, _achievements, problem)) {
            _achievementsState = State::Ready;
        } else {
            if (response.status == 401) _connection.TokenRefused(_achievementsToken);
            if (response.status == 200)
                engine::Log::Warning("game server %s sent achievements that cannot be read: %s",
                                     _connection.Url().c_str(), problem.c_str());
            _achievements.clear();
            _achievementsState = State::Offline;
        }
        ++_version;
    }
}
