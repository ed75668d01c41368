#pragma once
#include "engine/platform/HttpClient.h"
#include "services/ServerAccount.h"
#include "services/ServerAchievementReports.h"
#include "services/ServerConnection.h"
#include "services/ServerLists.h"

// What the game's screens ask of the game server beside the connection's own reports: the
// lists, the achievements and the account. Their requests share one HTTP worker of their own,
// so that a slow list never holds up a score report; answers are taken at a frame start.
class ServerClient {
  private:
    engine::HttpClient _http;  // first: the parts below hold it

  public:
    explicit ServerClient(ServerConnection& connection)
        : Lists(connection, _http),
          Achievements(connection, _http),
          Account(connection, _http),
          _connection(connection) {}
    ~ServerClient() {
        if (_current == this) _current = nullptr;
    }
    ServerClient(const ServerClient&) = delete;
    ServerClient& operator=(const ServerClient&) = delete;

    // The client of this run, or null without --server.
    static ServerClient* Current() { return _current; }
    static void SetCurrent(ServerClient* client) { _current = client; }

    ServerLists Lists;
    ServerAchievementReports Achievements;
    ServerAccount Account;

    ServerConnection& Connection() { return _connection; }

    // Takes the answers that came and sends what waited (call at a frame start, after the
    // connection's Pump).
    void Pump();
    // On the way out: lets the requests under way finish for up to `seconds` (a sign-out or a
    // deletion the player asked for just before quitting), then abandons them.
    void Finish(double seconds);

  private:
    static inline ServerClient* _current = nullptr;
    ServerConnection& _connection;
};
