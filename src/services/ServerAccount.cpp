/*
 * Runs one account request at a time as a small state machine. A public action passes Begin, which
 * takes the single working slot, then either ends at once on a local check or hands a request to
 * Send. Answered later matches the response by its tag, interprets the status for the current
 * action, updates the connection and the link code, and closes the action through End. Each
 * transition advances the version, so a view can poll for changes.
 */
#include "services/ServerAccount.h"

#include <utility>

#include "engine/util/Log.h"

namespace {

constexpr const char* kOffline = "offline: the server cannot be reached. Try again later.";

// Status 0 counts as a server out of reach, like any 5xx. 429 is left out because it has a message
// of its own.
bool Busy(int status) { return status == 0 || status >= 500; }

}  // namespace

// The gate for every action: false while another is working, with nothing changed, so the caller
// must return without touching the connection. On true the caller owes an End, now or through
// Answered, or the object stays in Working.
bool ServerAccount::Begin(Action action) {
    if (Working()) return false;
    _action = action;
    _state = State::Working;
    _message.clear();
    ++_version;
    return true;
}

void ServerAccount::End(State state, std::string message) {
    _state = state;
    _message = std::move(message);
    ++_version;
}

// Refused while working, since Answered still needs the action to interpret the response. The link
// code is kept, so one that is still running can be shown again.
void ServerAccount::Clear() {
    if (Working()) return;
    _action = Action::None;
    _state = State::Idle;
    _message.clear();
    ++_version;
}

void ServerAccount::Send(const char* method, const std::string& path, std::string body,
                         std::string token) {
    engine::HttpClient::Request request;
    // The kind sits in the top byte and the sequence in the lower 56 bits: the third request
    // carries 0x0400000000000003. Answered takes the two apart with the same mask.
    request.tag = TAG | ++_sequence;
    request.method = method;
    request.url = _connection.Url() + path;
    request.body = std::move(body);
    request.bearerToken = std::move(token);
    _http.Send(std::move(request));
}

void ServerAccount::SignOut() {
    if (!Begin(Action::SignOut)) return;
    // Copied before the local sign-out, because the request below still has to carry the old
    // token.
    const std::string token = _connection.Token();
    _connection.SignOut();
    // A code given out belonged to the player being signed out, so it must not stay on show.
    _code = ServerAnswers::LinkCode();
    if (token.empty()) {
        End(State::Done, "Signed out. The next start signs in anew.");
        return;
    }
    Send("DELETE", "/v1/players/me/token", std::string(), token);
}

void ServerAccount::RequestLinkCode() {
    if (!Begin(Action::LinkCode)) return;
    if (!_connection.SignedIn()) {
        End(State::Failed, _connection.Offline() || _connection.SignedOut()
                               ? std::string(kOffline)
                               : "Not signed in yet: try again in a moment.");
        return;
    }
    Send("POST", "/v1/players/me/link-code", "{}", _connection.Token());
}

void ServerAccount::EnterLinkCode(std::string_view code) {
    if (!Begin(Action::EnterCode)) return;
    const std::string normalised = ServerAnswers::NormalisedLinkCode(code);
    if (normalised.empty()) {
        End(State::Failed, "A code is 8 letters and digits.");
        return;
    }
    // The normalised code holds only letters and digits of the link alphabet, so it can go into
    // the JSON without escaping.
    Send("POST", "/v1/players/link", "{\"code\": \"" + normalised + "\"}", std::string());
}

void ServerAccount::DeleteData() {
    if (!Begin(Action::Delete)) return;
    if (!_connection.SignedIn()) {
        End(State::Failed, _connection.SignedOut() ? "Signed out: there is nothing to delete."
                                                   : std::string(kOffline));
        return;
    }
    Send("DELETE", "/v1/players/me", std::string(), _connection.Token());
}

std::string ServerAccount::CodeShown() const {
    return CodeSecondsLeft() > 0 ? _code.code : std::string();
}

int ServerAccount::CodeSecondsLeft() const {
    if (_code.code.empty()) return 0;
    const auto left = _codeEnds - std::chrono::steady_clock::now();
    // The cast drops the fraction: 59.7 seconds left shows as 59, and during the last second the
    // result is 0, which already hides the code in CodeShown.
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(left).count();
    return seconds > 0 ? static_cast<int>(seconds) : 0;
}

void ServerAccount::Answered(const engine::HttpClient::Response& response) {
    // Another kind of request, or an earlier one than the last sent, is ignored, so a late answer
    // cannot end the wrong action.
    if ((response.tag & TAG_KIND_MASK) != TAG || (response.tag & ~TAG_KIND_MASK) != _sequence)
        return;
    if (!Working()) return;
    const int status = response.status;
    std::string problem;
    switch (_action) {
        case Action::SignOut:
            // Signed out here already; the server's part only decides the message.
            if (status == 204 || status == 401)
                End(State::Done, "Signed out. The next start signs in anew.");
            else
                End(State::Done, "Signed out here; the server was not reached.");
            break;
        case Action::LinkCode:
            // The status is tested first because ParseLinkCode resets the code it is given; a
            // refusal thus leaves an earlier code untouched.
            if (status == 201 && ServerAnswers::ParseLinkCode(response.body, _code, problem)) {
                // The lifetime is counted from the arrival of the answer, on a clock that changes
                // to the system time do not move.
                _codeEnds =
                    std::chrono::steady_clock::now() + std::chrono::seconds(_code.expiresIn);
                End(State::Done, "Enter this code on your other device.");
            } else if (status == 401) {
                _connection.TokenRefused(_connection.Token());
                End(State::Failed, "Not signed in yet: try again in a moment.");
            } else {
                // A 201 gets here only when parsing failed, so the problem text is filled in.
                if (status == 201)
                    engine::Log::Warning("game server %s sent a link code that cannot be read: %s",
                                         _connection.Url().c_str(), problem.c_str());
                End(State::Failed, Busy(status) || status == 201 ? kOffline
                                   : status == 429               ? "Too many tries: wait a minute."
                                                   : "The server refused: try again later.");
            }
            break;
        case Action::EnterCode: {
            std::string token;
            if (status == 200 && ServerConnection::ParseToken(response.body, token)) {
                // From here on the device acts as the other player, so a code handed out for the
                // former one is dropped with it.
                _connection.Adopt(token);
                _code = ServerAnswers::LinkCode();
                End(State::Done, "Linked: this device now plays as your other one.");
            } else if (status == 404 || status == 400) {
                End(State::Failed, "That code is unknown, used or expired.");
            } else if (status == 429) {
                End(State::Failed, "Too many tries: wait a minute.");
            } else {
                End(State::Failed, kOffline);
            }
            break;
        }
        case Action::Delete:
            if (status == 204) {
                // The local sign-out waits for the server's confirmation, unlike in SignOut: the
                // token is needed for another try if the deletion fails.
                _connection.SignOut();
                _code = ServerAnswers::LinkCode();
                End(State::Done, "Your data on the server is deleted.");
            } else if (status == 401) {
                // The server no longer knows this device: nothing of it can be deleted from here.
                _connection.SignOut();
                _code = ServerAnswers::LinkCode();
                End(State::Failed, "The server no longer knows this device: signed out.");
            } else {
                // The sign-in is kept on these failures, so the player can ask again.
                End(State::Failed, status == 429 ? std::string("Too many tries: wait a minute.")
                                                 : std::string(kOffline) + " Nothing was deleted.");
            }
            break;
        case Action::None:
            break;
    }
}
