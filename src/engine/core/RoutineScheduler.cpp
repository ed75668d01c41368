/*
 * Runs coroutines in reusable slots. Start takes over a routine's frame and runs it at once up to
 * its first wait; Tick then resumes the routines whose wait is over. While a routine runs, a
 * global points at its wait record, which the awaitable fills in and a later Tick reads. An entry
 * whose routine has finished or been stopped gives its slot back.
 */
#include "engine/core/RoutineScheduler.h"

#include <exception>

#include "engine/core/Time.h"
#include "engine/util/Log.h"

namespace engine {
namespace {
// Small epsilon so that waits which add up frame steps do not slip by one frame.
constexpr double kTimeEpsilon = 1e-6;
RoutineWait* g_currentWait = nullptr;
}  // namespace

namespace routine_detail {
RoutineWait* CurrentWait() { return g_currentWait; }
double GameTime() { return Time::time; }
double RealTime() { return Time::unscaledTime; }
uint64_t FrameCount() { return Time::frameCount; }
}  // namespace routine_detail

// A nested routine awaited as a temporary lives in its caller's frame, so destroying the top frame
// takes it down too.
RoutineScheduler::~RoutineScheduler() {
    for (Entry& e : _entries)
        if (e.alive && e.top) e.top.destroy();
}

RoutineId RoutineScheduler::Start(Behaviour* owner, Routine routine) {
    if (!routine) return 0;
    size_t slot;
    if (!_free.empty()) {
        slot = _free.back();
        _free.pop_back();
    } else {
        slot = _entries.size();
        _entries.emplace_back();
    }
    Entry& e = _entries[slot];
    e.slot = slot;
    e.id = _nextId++;
    e.owner = owner;
    e.top = routine.Release();
    e.wait = RoutineWait{};
    e.wait.resume = e.top;
    // Carries the current tick's number, so a routine started from inside Tick is not resumed
    // again in that pass, even in a reused slot the loop has yet to reach.
    e.stamp = _tick;
    e.alive = true;
    e.resuming = false;
    e.stopRequested = false;
    ++_running;
    const RoutineId id = e.id;
    Resume(e);
    return id;
}

void RoutineScheduler::Resume(Entry& e) {
    // Saved because a running routine may start another; the outer one's record must be current
    // again afterwards.
    RoutineWait* saved = g_currentWait;
    g_currentWait = &e.wait;
    auto target = e.wait.resume;
    e.wait.kind = RoutineWait::Kind::None;
    e.wait.predicate = nullptr;
    e.resuming = true;
    target.resume();
    e.resuming = false;
    g_currentWait = saved;
    if (e.top.done()) {
        if (e.top.promise().error) {
            try {
                std::rethrow_exception(e.top.promise().error);
            } catch (const std::exception& ex) {
                Log::Error("routine ended by an exception: %s", ex.what());
            } catch (...) {
                Log::Error("routine ended by an exception");
            }
        }
        Free(e);
    } else if (e.stopRequested) {
        Free(e);
    } else if (e.wait.kind == RoutineWait::Kind::None) {
        // Awaited something that is not a wait: treat as one frame.
        e.wait.kind = RoutineWait::Kind::Frame;
        e.wait.frame = Time::frameCount + 1;
    }
}

void RoutineScheduler::Free(Entry& e) {
    if (!e.alive) return;
    if (e.top) e.top.destroy();
    e.top = {};
    e.alive = false;
    e.owner = nullptr;
    e.wait = RoutineWait{};
    --_running;
    _free.push_back(e.slot);
}

void RoutineScheduler::Stop(RoutineId id) {
    if (id == 0) return;
    for (Entry& e : _entries)
        if (e.alive && e.id == id) {
            // A coroutine frame must not be destroyed while it runs, so the request is only noted
            // and Resume frees the entry once control comes back.
            if (e.resuming)
                e.stopRequested = true;
            else
                Free(e);
            return;
        }
}

void RoutineScheduler::StopAll(const Behaviour* owner) {
    if (_running == 0) return;
    for (Entry& e : _entries)
        if (e.alive && e.owner == owner) {
            if (e.resuming)
                e.stopRequested = true;
            else
                Free(e);
        }
}

bool RoutineScheduler::Ready(const Entry& e, Phase phase) const {
    using K = RoutineWait::Kind;
    if (phase == Phase::EndOfFrame) return e.wait.kind == K::EndOfFrame;
    switch (e.wait.kind) {
        // Wait(0.5f) begun at game time 2.0 sets until to 2.5; a clock that has added up to only
        // 2.4999995 still passes, since the epsilon lifts it to 2.5000005.
        case K::Seconds:
            return Time::time + kTimeEpsilon >= e.wait.until;
        case K::RealSeconds:
            return Time::unscaledTime + kTimeEpsilon >= e.wait.until;
        case K::Frame:
            return Time::frameCount >= e.wait.frame;
        case K::Until:
            return !e.wait.predicate || e.wait.predicate();
        default:
            return false;
    }
}

void RoutineScheduler::Tick(Phase phase) {
    if (_running == 0) return;
    const uint64_t stamp = ++_tick;
    const size_t count = _entries.size();
    for (size_t i = 0; i < count; ++i) {
        Entry& e = _entries[i];
        if (!e.alive || e.resuming || e.stamp == stamp || !Ready(e, phase)) continue;
        e.stamp = stamp;
        Resume(e);
    }
}

}  // namespace engine
