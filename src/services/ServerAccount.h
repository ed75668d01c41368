#pragma once
#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/platform/HttpClient.h"
#include "services/ServerAnswers.h"
#include "services/ServerConnection.h"

// The player's account on the game server, as the settings offer it: sign this device out,
// give a link code to another device or take one from it (this device then plays as that
// player), and delete everything the server keeps of the player. One action at a time; each
// ends with a line for the player (Message) and, for a code asked for, the code and how long
// it lasts.
class ServerAccount {
  public:
    enum class Action { None, SignOut, LinkCode, EnterCode, Delete };
    enum class State { Idle, Working, Done, Failed };
    static constexpr uint64_t TAG = 4ull << 56;
    static constexpr uint64_t TAG_KIND_MASK = 0xFFull << 56;

    ServerAccount(ServerConnection& connection, engine::HttpClient& http)
        : _connection(connection), _http(http) {}

    // Asks the server to forget this device's token and forgets it here at once, answered or
    // not: the next start signs in anew.
    void SignOut();
    void RequestLinkCode();
    // `code` as entered (any case); a code that cannot be one fails at once.
    void EnterLinkCode(std::string_view code);
    // Deletes the player on the server, then signs out. This device's record stays.
    void DeleteData();

    Action CurrentAction() const { return _action; }
    State CurrentState() const { return _state; }
    bool Working() const { return _state == State::Working; }
    const std::string& Message() const { return _message; }
    // The code given, while it lasts (empty otherwise).
    std::string CodeShown() const;
    int CodeSecondsLeft() const;
    // Advances whenever the state or the message changes.
    uint64_t Version() const { return _version; }
    // Forgets the last action's outcome (a dialog opening anew).
    void Clear();

    void Answered(const engine::HttpClient::Response& response);

  private:
    bool Begin(Action action);
    void End(State state, std::string message);
    void Send(const char* method, const std::string& path, std::string body, std::string token);

    ServerConnection& _connection;
    engine::HttpClient& _http;
    Action _action = Action::None;
    State _state = State::Idle;
    std::string _message;
    ServerAnswers::LinkCode _code;
    std::chrono::steady_clock::time_point _codeEnds{};
    uint64_t _sequence = 0;
    uint64_t _version = 0;
};
