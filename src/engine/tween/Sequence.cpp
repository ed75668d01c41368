/*
 * Builds a sequence's timeline by placing parts at times measured from its start. Two numbers in
 * the sequence's slot steer this: duration, where the next appended part goes, and lastInsert,
 * where a joined part goes. Tweens and callbacks are handed to the manager to be nested, while
 * intervals just move those numbers. A dead or already started sequence leaves the call without
 * effect, and the chain carries on.
 */
#include "engine/tween/Sequence.h"

#include <algorithm>

#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenManagerInternals.h"

namespace engine {

namespace {
// A sequence accepts parts until its first update.
bool Open(const TweenSlot* s) { return s && !s->started; }
}  // namespace

Sequence Sequence::Append(Tween tween) const {
    TweenManager* m = nullptr;
    const TweenSlot* s = Live(&m);
    // The part must resolve as a live top-level tween, so a stale handle adds nothing.
    if (Open(s) && tween.Live(nullptr, true)) m->Nest(_index, tween._index, s->duration);
    return *this;
}

Sequence Sequence::Join(Tween tween) const {
    TweenManager* m = nullptr;
    const TweenSlot* s = Live(&m);
    if (Open(s) && tween.Live(nullptr, true)) m->Nest(_index, tween._index, s->lastInsert);
    return *this;
}

Sequence Sequence::Insert(float time, Tween tween) const {
    TweenManager* m = nullptr;
    if (Open(Live(&m)) && tween.Live(nullptr, true)) m->Nest(_index, tween._index, time);
    return *this;
}

Sequence Sequence::AppendInterval(float seconds) const {
    TweenSlot* s = Live();
    if (Open(s)) {
        // A following Join runs alongside the gap: with duration 2, an interval of 1 leaves
        // lastInsert at 2 and duration at 3.
        s->lastInsert = s->duration;
        s->duration += std::max(0.f, seconds);
    }
    return *this;
}

Sequence Sequence::PrependInterval(float seconds) const {
    TweenManager* m = nullptr;
    TweenSlot* s = Live(&m);
    if (!Open(s) || seconds <= 0.f) return *this;
    // Child start times, duration and lastInsert must shift together, or later Join and Append
    // calls would miss the parts already placed.
    for (uint32_t c = s->firstChild; c != kNoSlot; c = m->S(c).nextSibling)
        m->S(c).seqStart += seconds;
    s->duration += seconds;
    s->lastInsert += seconds;
    return *this;
}

Sequence Sequence::AppendCallback(TweenCallback callback) const {
    TweenManager* m = nullptr;
    const TweenSlot* s = Live(&m);
    if (Open(s)) m->NestCallback(_index, s->duration, std::move(callback));
    return *this;
}

Sequence Sequence::InsertCallback(float time, TweenCallback callback) const {
    TweenManager* m = nullptr;
    if (Open(Live(&m))) m->NestCallback(_index, time, std::move(callback));
    return *this;
}

}  // namespace engine
