#pragma once
#include <cstdio>

namespace engine {
class ReplaySession;
}

// What a replay played back to, on one line, and the exit code that goes with it.
class PlaybackReport {
  public:
    // "replay: 3600 frames (60.0 s) of 3600, 60 of 60 seconds match; level 4, coins 350, best
    // score 0; end hash 0123456789abcdef". The exit code: 0 when every stored hash matched,
    // CommandLine::EXIT_REPLAY_DIFFERS (naming the first second that differs) otherwise.
    static int Print(const engine::ReplaySession& session, std::FILE* out);
};
