// TweenManager: nesting tweens and callbacks into sequences.
#include <algorithm>

#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenManagerInternals.h"

namespace engine {

using namespace tween_detail;

void TweenManager::Nest(uint32_t sequence, uint32_t child, float at) {
    TweenSlot& seq = S(sequence);
    TweenSlot& ch = S(child);
    if (seq.started || child == sequence || ch.parent != kNoSlot) return;
    for (uint32_t a = seq.parent; a != kNoSlot; a = S(a).parent)
        if (a == child) return;  // a sequence cannot hold its own ancestor
    // It leaves the active list: from now on only its sequence moves it.
    if (ch.activePos < _active.size() && _active[ch.activePos].slot == child) {
        _active[ch.activePos].slot = kNoSlot;
        ++_stale;
    }
    ch.activePos = kNoSlot;
    ch.parent = sequence;
    ch.prevSibling = seq.lastChild;
    ch.nextSibling = kNoSlot;
    if (seq.lastChild != kNoSlot)
        S(seq.lastChild).nextSibling = child;
    else
        seq.firstChild = child;
    seq.lastChild = child;
    at = std::max(0.f, at);
    ch.seqStart = at + ch.delay;
    ch.delay = ch.delayElapsed = 0.f;
    if (ch.loops < 0) ch.loops = 1;  // an endless loop would never let the sequence end
    ch.seqLength = ch.duration * static_cast<float>(ch.loops);
    ch.loop = 0;
    ch.position = 0.f;
    ch.childTime = 0.f;
    ch.playing = true;
    ch.complete = false;
    seq.duration = std::max(seq.duration, ch.seqStart + ch.seqLength);
    seq.lastInsert = at;
}

void TweenManager::NestCallback(uint32_t sequence, float at, TweenCallback cb) {
    if (S(sequence).started) return;
    const uint32_t c = Acquire();
    TweenSlot& ch = S(c);
    ch.kind = TweenKind::Callback;
    SetCallback(c, kOnComplete, std::move(cb));
    TweenSlot& seq = S(sequence);
    ch.parent = sequence;
    ch.prevSibling = seq.lastChild;
    if (seq.lastChild != kNoSlot)
        S(seq.lastChild).nextSibling = c;
    else
        seq.firstChild = c;
    seq.lastChild = c;
    ch.seqStart = std::max(0.f, at);
    seq.duration = std::max(seq.duration, ch.seqStart);
}

}  // namespace engine
