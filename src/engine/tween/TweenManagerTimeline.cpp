// TweenManager: stepping time: delays, loops, sequences' children, kill, complete, goto.
#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenManagerInternals.h"

namespace engine {

using namespace tween_detail;

void TweenManager::OnUpdate(float dt) { Update(dt, Time::unscaledDeltaTime); }

void TweenManager::Update(float dt, float unscaledDt) {
    {
        BusyScope busy(*this);
        // Tweens started by callbacks during this pass are appended and wait for the next frame.
        const size_t count = _active.size();
        for (size_t k = 0; k < count; ++k) {
            const uint32_t i = _active[k].slot;
            if (i == kNoSlot) continue;
            const TweenSlot& s = S(i);
            if (s.state != SlotState::Alive) continue;
            // A tween whose target is gone is reclaimed even while paused or finished: its
            // owner went with the target, and its slot would otherwise stay taken for good.
            if (!s.playing) {
                if (TargetGone(i)) KillSlot(i, true);
                continue;
            }
            Step(i, s.independent ? unscaledDt : dt);
        }
    }
    // Release what this frame killed; nothing runs now (unless called from inside a callback).
    if (_busy == 0 && _stale > 0) Compact();
}

bool TweenManager::TargetGone(uint32_t i) const {
    const TweenSlot& s = S(i);
    if (s.watchesTarget && !s.target) return true;
    // A sequence's parts have the targets: it ends once one of them is gone (as it does when
    // it plays on to that part).
    for (uint32_t c = s.firstChild; c != kNoSlot; c = S(c).nextSibling)
        if (TargetGone(c)) return true;
    return false;
}

bool TweenManager::RunCallback(uint32_t i, int which, Root root) {
    TweenSlot& s = S(i);
    const uint8_t bit = static_cast<uint8_t>(1u << which);
    // The busy scope closes last: its flush may then store callbacks set during this one.
    BusyScope busy(*this);
    const uint8_t wasRunning = s.runningMask & bit;
    s.runningMask |= bit;
    struct Restore {
        TweenSlot& s;
        uint8_t bit, was;
        ~Restore() { s.runningMask = static_cast<uint8_t>((s.runningMask & ~bit) | was); }
    } restore{s, bit, wasRunning};
    C(i).on[which]();
    return Alive(root);
}

// Captures the start (after the delay, as late as possible) and sends OnStart.
bool TweenManager::StartSlot(uint32_t i, bool fire, Root root) {
    TweenSlot& s = S(i);
    s.started = true;
    if (HasValue(s.kind)) {
        if (!s.startKnown) s.start = Read(i);
        if (s.relative) {
            s.end = s.start + s.end;
            s.relative = false;
        } else if (IsRotation(s.kind)) {
            if (s.rotateMode == RotateMode::Fast) {
                // Start from the angle equal to the current one that lies within half a turn.
                s.start.x = s.end.x - std::remainder(s.end.x - s.start.x, 360.f);
            } else {
                s.start.x = std::fmod(s.start.x, 360.f);
                if (s.start.x < 0.f) s.start.x += 360.f;
            }
        }
        if (s.valueType == TweenValueType::Alpha) {
            s.end.x = s.start.x;
            s.end.y = s.start.y;
            s.end.z = s.start.z;
        }
        s.change = s.end - s.start;
    } else if (IsPunch(s.kind) || IsShake(s.kind)) {
        s.start = Read(i);
        const int channel = Channel(s.kind);
        for (const ActiveEntry& e : _active) {
            if (e.slot == kNoSlot || e.slot == i) continue;
            const TweenSlot& o = S(e.slot);
            if (o.state == SlotState::Alive && o.started && o.transform == s.transform &&
                Channel(o.kind) == channel) {
                s.start = o.start;
                break;
            }
        }
        s.segIndex = -1;
        s.rng = s.seed;
        s.segFrom = s.segTo = TweenValue{};
    }
    if (fire) return Invoke(i, kOnStart, root);
    return Alive(root);
}

void TweenManager::Step(uint32_t i, float dt) {
    TweenSlot& s = S(i);
    const Root root{i, s.generation};
    if (s.complete) return;
    if (s.watchesTarget && !s.target) {
        KillSlot(i, true);  // the target is gone: end without completing
        return;
    }
    if (s.delayElapsed < s.delay) {
        s.delayElapsed += dt;
        if (s.delayElapsed < s.delay) return;
        dt = s.delayElapsed - s.delay;
        s.delayElapsed = s.delay;
    }
    if (!s.started) {
        if (!StartSlot(i, true, root)) return;
    } else if (dt <= 0.f && s.duration > 0.f) {
        return;
    }
    if (s.kind == TweenKind::Sequence)
        AdvanceSequence(i, dt, kFireAll, root);
    else
        AdvanceTweener(i, dt);
}

void TweenManager::AdvanceTweener(uint32_t i, float dt) {
    TweenSlot& s = S(i);
    const Root root{i, s.generation};
    const float d = s.duration;
    int steps = 0;
    bool completes = false;
    if (d <= 0.f) {
        steps = 1;
        completes = true;
        s.loop = (s.loops > 0 ? s.loops : 1) - 1;
        s.position = 0.f;
    } else {
        s.position += dt;
        if (s.position >= d) {
            const float n = std::floor(s.position / d);
            if (s.loops >= 0 && static_cast<float>(s.loop) + n >= static_cast<float>(s.loops)) {
                steps = s.loops - s.loop;
                s.loop = s.loops - 1;
                s.position = d;
                completes = true;
            } else {
                steps = static_cast<int>(n);
                s.loop += steps;
                s.position = std::clamp(s.position - n * d, 0.f, d);
            }
        }
    }
    Apply(i);
    if (!Invoke(i, kOnUpdate, root)) return;
    for (int k = 0; k < steps; ++k)
        if (!Invoke(i, kOnStepComplete, root)) return;
    if (completes) Finish(i, true);
}

float TweenManager::TimelineAt(const TweenSlot& s) const {
    const float d = s.duration;
    float t = s.position;
    if (s.loopType == LoopType::Yoyo && (s.loop & 1)) t = d - t;
    if (s.ease == Ease::Linear || d <= 0.f) return t;
    return d * Easing::Evaluate(s.ease, t / d, s.easeParam, s.easePeriod);
}

// Moves a sequence's time on by `dt`, loop by loop: at the end of a restarting loop the children
// are put back to their start values (last first) before the next loop plays them again.
bool TweenManager::AdvanceSequence(uint32_t i, float dt, uint8_t fire, Root root) {
    TweenSlot& s = S(i);
    const bool internal = (fire & kFireInternal) != 0;
    const bool progress = (fire & kFireProgress) != 0;
    const float d = s.duration;
    bool completes = false;
    if (d <= 0.f) {
        s.position = 0.f;
        if (!MoveChildren(i, 0.f, internal, root)) return false;
        s.loop = (s.loops > 0 ? s.loops : 1) - 1;
        if (progress && !Invoke(i, kOnStepComplete, root)) return false;
        completes = true;
    } else {
        float p = s.position + dt;
        int guard = 0;
        for (;;) {
            s.position = std::min(p, d);
            if (!MoveChildren(i, TimelineAt(s), internal, root)) return false;
            if (p < d) break;
            if (progress && !Invoke(i, kOnStepComplete, root)) return false;
            if (s.loops >= 0 && s.loop + 1 >= s.loops) {
                s.position = d;
                completes = true;
                break;
            }
            ++s.loop;
            p -= d;
            s.position = 0.f;
            if (s.loopType != LoopType::Yoyo && !RewindChildren(i, root)) return false;
            if (++guard > 10000 && std::isfinite(p)) p = std::fmod(p, d);
        }
    }
    if (progress && !Invoke(i, kOnUpdate, root)) return false;
    if (completes) {
        if (s.parent != kNoSlot) {
            if (!s.complete) {
                s.complete = true;
                if ((fire & kFireComplete) && !Invoke(i, kOnComplete, root)) return false;
            }
        } else {
            Finish(i, (fire & kFireComplete) != 0);
        }
    }
    return Alive(root);
}

bool TweenManager::RewindChildren(uint32_t i, Root root) {
    return MoveChildren(i, 0.f, false, root);
}

// Brings every child of a sequence to timeline position `to`. Forward, children are visited in
// order and only once reached (so their start values are captured when they begin); backward, in
// reverse order, so that tweens of the same property end at the earliest one's start.
bool TweenManager::MoveChildren(uint32_t i, float to, bool fire, Root root) {
    TweenSlot& s = S(i);
    const float from = s.timeline;
    s.timeline = to;
    if (to >= from) {
        for (uint32_t c = s.firstChild; c != kNoSlot; c = S(c).nextSibling) {
            TweenSlot& ch = S(c);
            if (ch.kind == TweenKind::Callback) {
                if (!ch.done && ch.seqStart <= to) {
                    ch.done = true;
                    if (fire && !Invoke(c, kOnComplete, root)) return false;
                }
                continue;
            }
            float local = to - ch.seqStart;
            if (local < 0.f) continue;
            if (local > ch.seqLength) local = ch.seqLength;
            if (ch.started && ch.childTime == local) continue;
            if (!GotoChild(c, local, fire, root)) return false;
        }
    } else {
        for (uint32_t c = s.lastChild; c != kNoSlot; c = S(c).prevSibling) {
            TweenSlot& ch = S(c);
            if (ch.kind == TweenKind::Callback) {
                if (ch.done && ch.seqStart >= to) {
                    ch.done = false;
                    if (fire && !Invoke(c, kOnComplete, root)) return false;
                }
                continue;
            }
            if (!ch.started) continue;
            const float local = std::clamp(to - ch.seqStart, 0.f, ch.seqLength);
            if (ch.childTime == local) continue;
            if (!GotoChild(c, local, fire, root)) return false;
        }
    }
    return true;
}

bool TweenManager::GotoChild(uint32_t c, float local, bool fire, Root root) {
    TweenSlot& ch = S(c);
    if (ch.watchesTarget && !ch.target) {
        KillSlot(root.index, true);  // a part lost its target: the whole sequence ends silently
        return false;
    }
    if (!ch.started && !StartSlot(c, fire, root)) return false;
    const float previous = ch.childTime;
    ch.childTime = local;
    if (ch.kind == TweenKind::Sequence) {
        const uint8_t flags = fire ? kFireAll : 0;
        if (local >= previous) return AdvanceSequence(c, local - previous, flags, root);
        ch.loop = 0;
        ch.position = 0.f;
        ch.complete = false;
        if (!RewindChildren(c, root)) return false;
        return AdvanceSequence(c, local, 0, root);
    }
    const float d = ch.duration;
    const bool atEnd = local >= ch.seqLength;
    if (atEnd) {
        ch.loop = (ch.loops > 0 ? ch.loops : 1) - 1;
        ch.position = d;
    } else {
        const float n = d > 0.f ? std::floor(local / d) : 0.f;
        ch.loop = static_cast<int32_t>(n);
        ch.position = local - n * d;
    }
    Apply(c);
    if (fire && !Invoke(c, kOnUpdate, root)) return false;
    if (atEnd) {
        if (!ch.complete) {
            ch.complete = true;
            if (fire && !Invoke(c, kOnComplete, root)) return false;
        }
    } else {
        ch.complete = false;
    }
    return true;
}

void TweenManager::Finish(uint32_t i, bool fireComplete) {
    TweenSlot& s = S(i);
    const Root root{i, s.generation};
    s.complete = true;
    s.playing = false;
    if (fireComplete && !Invoke(i, kOnComplete, root)) return;
    // OnComplete may have restarted it.
    if (s.autoKill && s.complete) KillSlot(i, true);
}

void TweenManager::KillSlot(uint32_t i, bool fireOnKill) {
    TweenSlot& s = S(i);
    if (s.state != SlotState::Alive) return;
    BusyScope busy(*this);
    s.state = SlotState::Dead;
    s.generation = NextGeneration();
    s.playing = false;
    // Parts of a sequence die with it, silently; their slots are released together.
    for (uint32_t c = s.firstChild; c != kNoSlot; c = S(c).nextSibling) {
        if (S(c).kind == TweenKind::Sequence) KillSlot(c, false);
        S(c).state = SlotState::Dead;
        S(c).generation = NextGeneration();
    }
    if (s.parent == kNoSlot) ++_stale;
    // The slot is dead already, so handles cannot touch its callbacks while this one runs.
    if (fireOnKill && (s.callbackMask & (1u << kOnKill))) C(i).on[kOnKill]();
}

void TweenManager::CompleteSlot(uint32_t i, bool withCallbacks) {
    TweenSlot& s = S(i);
    if (s.loops < 0 || s.complete || s.parent != kNoSlot) return;
    BusyScope busy(*this);
    const Root root{i, s.generation};
    s.delayElapsed = s.delay;
    if (!s.started && !StartSlot(i, true, root)) return;
    if (s.kind == TweenKind::Sequence) {
        const uint8_t flags =
            static_cast<uint8_t>(kFireComplete | (withCallbacks ? kFireInternal : 0));
        AdvanceSequence(i, kInfinity, flags, root);
        return;
    }
    s.loop = (s.loops > 0 ? s.loops : 1) - 1;
    s.position = s.duration;
    if (s.watchesTarget && !s.target) {
        KillSlot(i, true);
        return;
    }
    Apply(i);
    Finish(i, true);
}

void TweenManager::GotoSlot(uint32_t i, float time, bool andPlay) {
    TweenSlot& s = S(i);
    if (s.parent != kNoSlot) return;
    BusyScope busy(*this);
    const Root root{i, s.generation};
    if (s.watchesTarget && !s.target) {
        KillSlot(i, true);
        return;
    }
    s.delayElapsed = s.delay;
    if (!s.started && !StartSlot(i, true, root)) return;
    const float total = TotalLength(s);
    time = std::max(0.f, time);
    const bool toEnd = time >= total;
    if (s.kind == TweenKind::Sequence) {
        const float current = static_cast<float>(s.loop) * s.duration + s.position;
        if (toEnd || time >= current) {
            s.complete = false;
            if (!AdvanceSequence(i, toEnd ? kInfinity : time - current, kFireComplete, root))
                return;
        } else {
            s.loop = 0;
            s.position = 0.f;
            s.complete = false;
            if (!RewindChildren(i, root)) return;
            if (!AdvanceSequence(i, time, kFireComplete, root)) return;
        }
        if (!toEnd) s.playing = andPlay;
        return;
    }
    if (toEnd) {
        s.loop = (s.loops > 0 ? s.loops : 1) - 1;
        s.position = s.duration;
        Apply(i);
        Finish(i, true);
        return;
    }
    const float n = s.duration > 0.f ? std::floor(time / s.duration) : 0.f;
    s.loop = static_cast<int32_t>(n);
    s.position = time - n * s.duration;
    s.complete = false;
    Apply(i);
    s.playing = andPlay;
}

void TweenManager::RestartSlot(uint32_t i, bool includeDelay) {
    TweenSlot& s = S(i);
    if (s.parent != kNoSlot) return;
    BusyScope busy(*this);
    const Root root{i, s.generation};
    s.delayElapsed = includeDelay ? 0.f : s.delay;
    s.playing = true;
    s.complete = false;
    if (!s.started) return;
    if (s.watchesTarget && !s.target) {
        KillSlot(i, true);
        return;
    }
    s.loop = 0;
    s.position = 0.f;
    if (s.kind == TweenKind::Sequence)
        RewindChildren(i, root);
    else
        Apply(i);
}

void TweenManager::SetCallback(uint32_t i, int which, TweenCallback cb) {
    TweenSlot& s = S(i);
    const uint8_t bit = static_cast<uint8_t>(1u << which);
    if (s.runningMask & bit) {
        // Replacing the callback that is running now would destroy it under its own feet.
        _pending.push_back({i, s.generation, which, std::move(cb)});
        return;
    }
    TweenCallback& slot = C(i).on[which];
    slot = std::move(cb);
    if (slot)
        s.callbackMask |= bit;
    else
        s.callbackMask &= static_cast<uint8_t>(~bit);
}

}  // namespace engine
