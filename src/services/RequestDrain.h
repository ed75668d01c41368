#pragma once
#include <functional>

namespace engine {
class HttpClient;
}

// The way out of a run for a client of the game server: the requests under way get a moment to
// finish, their answers taken as in any frame, and whatever is still out then is abandoned.
class RequestDrain {
  public:
    // Calls `pump` every few milliseconds while `http` has requests outstanding, for up to
    // `seconds`, then aborts the rest.
    static void Run(engine::HttpClient& http, double seconds, const std::function<void()>& pump);
};
