#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "report/SessionRuns.h"

// Plays the report's sessions on worker processes: each worker is this program started again
// with the session's seed, its runs arriving on a pipe. The engine keeps per-process state, so
// a process per session keeps the sessions apart; the results come back in seed order whatever
// the number of workers.
class SessionPool {
  public:
    struct Plan {
        std::string program = "/proc/self/exe";
        std::vector<std::string> arguments;  // every worker's, before "--seed S"
        int sessions = 1;
        uint64_t seedBase = 1;
        int jobs = 1;
        bool progress = true;  // a bar on standard error
    };
    enum class Result { Done, Failed, Interrupted };

    // Blocks until every session is played, one failed (the others are stopped) or SIGINT,
    // SIGTERM or SIGHUP came (the workers are stopped); `signal` is then the signal's number.
    Result Play(const Plan& plan, std::vector<SessionRuns>& out, std::string& why, int& signal);

    static int Cores();
};
