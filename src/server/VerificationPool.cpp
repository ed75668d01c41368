/*
 * Worker threads take claims from the queue one at a time and settle them by playing their replays
 * back. A claim first passes the cheaper checks, on its attempts, its encoding, its header and the
 * record it starts from; only then is it played. The result is compared with the claimed values,
 * and the claim ends verified, refused or released for a later try. The mutex guards the stop flag
 * and the count of wakes, and is not held while a claim is worked on.
 */
#include "server/VerificationPool.h"

#include <chrono>
#include <cstdio>

#include "data/Preference.h"
#include "engine/replay/ReplayReader.h"
#include "replay/ReplayStartState.h"
#include "server/ApiHandler.h"
#include "server/Base64.h"
#include "server/ReplayStartRules.h"
#include "server/SqlDatabase.h"
#include "server/TokenCrypto.h"

namespace {
// What CheckStart answers for a claim to be decided after the player's earlier ones.
const std::string kWaitForEarlier = "wait";
}  // namespace

VerificationPool::VerificationPool(ClaimQueue& queue, ReplayPlayback playback, std::string buildId,
                                   Options options, std::function<std::int64_t()> nowMs)
    : _queue(queue),
      _playback(std::move(playback)),
      _buildId(std::move(buildId)),
      _options(options),
      _nowMs(std::move(nowMs)) {}

VerificationPool::~VerificationPool() { Stop(); }

void VerificationPool::Start() {
    for (int i = 0; i < _options.workers; ++i) _threads.emplace_back([this] { Work(); });
}

void VerificationPool::Wake() {
    {
        std::lock_guard lock(_mutex);
        // Counted, not just signalled, so a wake that comes while the workers are busy still cuts
        // a later wait short.
        ++_woken;
    }
    _wake.notify_one();
}

void VerificationPool::Stop() {
    {
        std::lock_guard lock(_mutex);
        _stopping = true;
    }
    _wake.notify_all();
    // A worker looks at the flag between claims, so this waits for a playback in progress.
    // Clearing the list leaves a second Stop, such as the destructor's, nothing to join.
    for (std::thread& thread : _threads) thread.join();
    _threads.clear();
}

void VerificationPool::Work() {
    for (;;) {
        {
            std::lock_guard lock(_mutex);
            if (_stopping) return;
        }
        bool worked = false;
        try {
            worked = RunOnce();
        } catch (const SqlError& e) {
            // A database fault leaves worked false, so the worker pauses before it tries again
            // instead of spinning.
            std::fprintf(stderr, "kestrony-server: verification: database: %s\n", e.what());
        }
        if (worked) continue;
        std::unique_lock lock(_mutex);
        // The timeout makes the worker look again even when no Wake came, as for a claim released
        // until a later time.
        _wake.wait_for(lock, std::chrono::milliseconds(_options.pollMilliseconds),
                       [this] { return _stopping || _woken > 0; });
        if (_woken > 0) --_woken;
    }
}

bool VerificationPool::RunOnce() {
    const std::int64_t now = NowSeconds();
    const std::optional<ClaimQueue::Claim> claim = _queue.Take(now, now + _options.leaseSeconds);
    if (!claim) return false;
    return Decide(*claim);
}

// Answers empty when the replay may be played, kWaitForEarlier when the claim must wait, else the
// reason to refuse it. endClock is set only in the first case.
std::string VerificationPool::CheckStart(const ClaimQueue::Claim& claim, const std::string& bytes,
                                         std::int64_t& endClock) {
    // The header and the clock's course only: the frames are the child's to read.
    engine::ReplayReader reader;
    std::string why;
    if (!reader.Scan(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), why))
        return "the replay is damaged: " + why;
    const engine::ReplayHeader& header = reader.header();
    // The build id comes from the replay, so the message takes at most 64 characters of it.
    if (!ReplayStartState::PlaysAlike(header.buildId, _buildId))
        return "the replay was recorded by build " + header.buildId.substr(0, 64) +
               "; this server verifies build " + _buildId;
    if (std::string refused = ReplayStartRules::CheckSettings(header); !refused.empty())
        return refused;
    // The record it starts from: none (a new game) or one a replay of this player verified
    // here ended on. Anything else could be a made-up record (level 500, a million coins).
    const std::string recordName = std::string(ReplayStartState::kStorePrefix) + Preference::DATA;
    int records = 0;
    std::optional<std::int64_t> previousClock;
    for (const auto& [name, text] : header.files) {
        if (name != recordName) continue;
        if (++records > 1) return "the replay holds two starting records";
        previousClock = _queue.VerifiedClock(claim.playerId, TokenCrypto::Sha256Hex(text));
        if (!previousClock) {
            // The session before it may be waiting too (both sent after the server was down).
            if (_queue.HasEarlierPending(claim)) return kWaitForEarlier;
            return "the replay starts from a record this server has not verified for this "
                   "player";
        }
    }
    if (std::string refused =
            ReplayStartRules::CheckClock(reader.clock(), previousClock, claim.reportedAt);
        !refused.empty())
        return refused;
    endClock = reader.clock().peakTicks;
    return {};
}

bool VerificationPool::Decide(const ClaimQueue::Claim& claim) {
    // With maxAttempts 3, a claim showing 3 attempts is still played and one showing 4 is refused.
    if (claim.attempts > _options.maxAttempts) {
        _queue.Refuse(claim.id, "the replay could not be played back");
        return true;
    }
    std::string bytes;
    if (!Base64::Decode(claim.replay, bytes)) {
        _queue.Refuse(claim.id, "the replay is not base64");
        return true;
    }
    std::int64_t endClock = 0;
    if (const std::string refused = CheckStart(claim, bytes, endClock);
        refused == kWaitForEarlier) {
        // Put off, not refused, since an earlier claim may yet verify the record this one starts
        // from. Returning true lets the worker go on to other claims.
        _queue.Release(claim.id, NowSeconds() + _options.waitSeconds);
        return true;
    } else if (!refused.empty()) {
        _queue.Refuse(claim.id, refused);
        return true;
    }
    const ReplayPlayback::Outcome outcome = _playback.Play(bytes);
    if (outcome.serverFault) {
        // Not the replay's fault: it waits for a server that can play it.
        std::fprintf(stderr, "kestrony-server: verification: %s\n", outcome.problem.c_str());
        _queue.Release(claim.id, 0);
        // False makes the worker pause; with true it could take the same claim again at once.
        return false;
    }
    if (!outcome.played) {
        _queue.Refuse(claim.id, outcome.problem);
        return true;
    }
    if (!outcome.matches) {
        _queue.Refuse(claim.id, "the replay plays differently here than when it was recorded");
        return true;
    }
    // Only falling short refuses: a claim of level 12 passes with 12 or 15.
    if (outcome.level < claim.bestLevel) {
        _queue.Refuse(claim.id, "the replay reaches level " + std::to_string(outcome.level) +
                                    ", not " + std::to_string(claim.bestLevel));
        return true;
    }
    if (outcome.highScore < claim.survival) {
        _queue.Refuse(claim.id, "the replay reaches a survival best of " +
                                    std::to_string(outcome.highScore) + ", not " +
                                    std::to_string(claim.survival));
        return true;
    }
    // The week comes from when the score was reported, so time spent in the queue does not move it
    // to a later week. The hash and endClock are kept for checking a next replay that starts from
    // this record.
    _queue.Verify(
        claim,
        outcome.endRecord.empty() ? std::string() : TokenCrypto::Sha256Hex(outcome.endRecord),
        ApiHandler::WeekOf(claim.reportedAt), NowSeconds(), endClock);
    return true;
}
