// TweenManager: operations on every tween of a target.
#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenManagerInternals.h"

namespace engine {

using namespace tween_detail;

int TweenManager::Kill(TweenTargetId target, bool complete) {
    if (!target.id || !_targets.MayHold(target.id)) return 0;
    BusyScope busy(*this);
    int n = 0;
    const size_t count = _active.size();
    for (size_t k = 0; k < count; ++k) {
        const ActiveEntry e = _active[k];
        if (e.slot == kNoSlot || e.target != target.id || S(e.slot).state != SlotState::Alive)
            continue;
        if (complete) CompleteSlot(e.slot, false);
        KillSlot(e.slot, true);
        ++n;
    }
    return n;
}

int TweenManager::KillOwn(TweenTargetId target, bool complete) {
    if (!target.id || !_targets.MayHold(target.id)) return 0;
    BusyScope busy(*this);
    int n = 0;
    const size_t count = _active.size();
    for (size_t k = 0; k < count; ++k) {
        const ActiveEntry e = _active[k];
        if (e.slot == kNoSlot || e.target != target.id || S(e.slot).state != SlotState::Alive)
            continue;
        if (S(e.slot).transform) continue;
        if (complete) CompleteSlot(e.slot, false);
        KillSlot(e.slot, true);
        ++n;
    }
    return n;
}

int TweenManager::KillAll(bool complete) {
    BusyScope busy(*this);
    int n = 0;
    const size_t count = _active.size();
    for (size_t k = 0; k < count; ++k) {
        const uint32_t i = _active[k].slot;
        if (i == kNoSlot || S(i).state != SlotState::Alive) continue;
        if (complete) CompleteSlot(i, false);
        KillSlot(i, true);
        ++n;
    }
    return n;
}

int TweenManager::SetPlaying(const void* target, bool playing) {
    int n = 0;
    for (const ActiveEntry& e : _active) {
        if (e.slot == kNoSlot || (target && e.target != target)) continue;
        TweenSlot& s = S(e.slot);
        // A completed tween is never played again.
        if (s.state != SlotState::Alive || s.playing == playing || (playing && s.complete))
            continue;
        s.playing = playing;
        ++n;
    }
    return n;
}

int TweenManager::Pause(TweenTargetId target) {
    if (!target.id || !_targets.MayHold(target.id)) return 0;
    return SetPlaying(target.id, false);
}

int TweenManager::Play(TweenTargetId target) {
    if (!target.id || !_targets.MayHold(target.id)) return 0;
    return SetPlaying(target.id, true);
}

int TweenManager::PauseAll() { return SetPlaying(nullptr, false); }

int TweenManager::PlayAll() { return SetPlaying(nullptr, true); }

bool TweenManager::IsTweening(TweenTargetId target, bool alsoCheckIfPlaying) const {
    if (!target.id || !_targets.MayHold(target.id)) return false;
    for (const ActiveEntry& e : _active) {
        if (e.slot == kNoSlot || e.target != target.id) continue;
        const TweenSlot& s = S(e.slot);
        if (s.state != SlotState::Alive) continue;
        if (!alsoCheckIfPlaying || (s.playing && !s.complete)) return true;
    }
    return false;
}

int TweenManager::ActiveCount() const {
    int n = 0;
    for (const ActiveEntry& e : _active)
        if (e.slot != kNoSlot && S(e.slot).state == SlotState::Alive) ++n;
    return n;
}

}  // namespace engine
