#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/platform/HttpClient.h"
#include "services/ServerAnswers.h"
#include "services/ServerConnection.h"

// What the list screens show from the game server: one board page (a board, all time or this
// week) and this player's achievements. Each list is fetched when a screen asks and read when
// its answer comes; an older answer than the one last asked for is dropped. While the server
// cannot be reached a list says so (Offline) and keeps nothing from before.
class ServerLists {
  public:
    enum class State { Idle, Loading, Ready, Offline };
    enum class Period { AllTime, Week };
    // The board's top entries asked for (the player's own five come beside them).
    static constexpr int kTopLimit = 5;
    static constexpr uint64_t TAG_BOARD = 1ull << 56;
    static constexpr uint64_t TAG_ACHIEVEMENTS = 2ull << 56;
    static constexpr uint64_t TAG_KIND_MASK = 0xFFull << 56;

    ServerLists(ServerConnection& connection, engine::HttpClient& http)
        : _connection(connection), _http(http) {}

    static const char* PeriodName(Period period) { return period == Period::Week ? "week" : "all"; }

    void RequestBoard(ServerConnection::Board board, Period period);
    void RequestAchievements();
    // The lists shown are asked for again, and the server tried now.
    void Retry();

    State BoardState() const { return _boardState; }
    ServerConnection::Board BoardShown() const { return _board; }
    Period PeriodShown() const { return _period; }
    const ServerAnswers::BoardPage& Board() const { return _page; }
    State AchievementsState() const { return _achievementsState; }
    const std::vector<ServerAnswers::AchievementState>& Achievements() const {
        return _achievements;
    }
    // Advances whenever a list changes, so a screen redraws only then.
    uint64_t Version() const { return _version; }
    // The tags the answers to the latest requests carry.
    uint64_t BoardTag() const { return TAG_BOARD | _boardSequence; }
    uint64_t AchievementsTag() const { return TAG_ACHIEVEMENTS | _achievementsSequence; }

    // Sends what waited for the sign-in (call once a frame).
    void Update();
    void Answered(const engine::HttpClient::Response& response);

  private:
    void SendBoard();
    void SendAchievements();

    ServerConnection& _connection;
    engine::HttpClient& _http;
    ServerConnection::Board _board = ServerConnection::Board::BestLevel;
    Period _period = Period::AllTime;
    State _boardState = State::Idle;
    State _achievementsState = State::Idle;
    bool _boardWaits = false;  // for the sign-in, to be sent with the token
    bool _achievementsWait = false;
    uint64_t _boardSequence = 0;
    uint64_t _achievementsSequence = 0;
    std::string _boardToken;  // the token the last board request went with
    std::string _achievementsToken;
    ServerAnswers::BoardPage _page;
    std::vector<ServerAnswers::AchievementState> _achievements;
    uint64_t _version = 0;
};
