#pragma once
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "server/ClaimQueue.h"
#include "server/ReplayPlayback.h"

// A bounded pool of workers that take pending claims from the database, check the replay
// (it reads, it is of this build, it starts from a fresh record or one this server verified
// for the player, with the stock settings and a clock in step with the server's), play it back in a
// child process and rank the claim only when the game reached it. Runs beside the request threads,
// never in them; each worker plays one replay at a time, so at most `workers` children run.
class VerificationPool {
  public:
    struct Options {
        int workers = 2;
        // How long a worker holds a claim; one that dies lets it go when this passes.
        int leaseSeconds = 180;
        // A claim whose playback failed this often (the worker died with it) is refused.
        int maxAttempts = 3;
        // How often an idle worker looks for work left by another server process.
        int pollMilliseconds = 1000;
        // How long a claim waits for the player's earlier claims to be decided.
        int waitSeconds = 2;
    };

    // `buildId`: the build this server verifies (its own); `nowMs` the wall clock.
    VerificationPool(ClaimQueue& queue, ReplayPlayback playback, std::string buildId,
                     Options options, std::function<std::int64_t()> nowMs);
    ~VerificationPool();  // Stop()
    VerificationPool(const VerificationPool&) = delete;
    VerificationPool& operator=(const VerificationPool&) = delete;

    void Start();
    // Wakes a worker: a claim was queued.
    void Wake();
    // Lets the workers finish the playbacks under way and stops them.
    void Stop();

    // Decides one claim now, on the caller's thread (the workers' step; tests call it too).
    // False when no claim was waiting, or the one taken could not be played here.
    bool RunOnce();

  private:
    void Work();
    // Empty when the replay may be played; else why it is refused, or kWaitForEarlier.
    // `endClock`: the latest local time the replay reads, kept with its end record.
    std::string CheckStart(const ClaimQueue::Claim& claim, const std::string& bytes,
                           std::int64_t& endClock);
    // False when the claim was let go for the server's own fault (it is tried again later).
    bool Decide(const ClaimQueue::Claim& claim);
    std::int64_t NowSeconds() const { return _nowMs() / 1000; }

    ClaimQueue& _queue;
    ReplayPlayback _playback;
    std::string _buildId;
    Options _options;
    std::function<std::int64_t()> _nowMs;
    std::mutex _mutex;
    std::condition_variable _wake;
    bool _stopping = false;
    int _woken = 0;
    std::vector<std::thread> _threads;
};
