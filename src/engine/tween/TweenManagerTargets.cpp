// TweenManager: operations on every tween of a target.
#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenManagerInternals.h"

namespace engine {

using namespace tween_detail;

bool TweenManager::MayTarget(TweenTargetId target) const {
    return target.id && _targets.MayHold(target.id);
}

// A tween whose target was destroyed belongs to no object now living at the same address (a
// new object, or one built into the old one's memory); it ends at its next update.
static bool Orphaned(const TweenSlot& s) { return s.watchesTarget && !s.target; }

int TweenManager::KillWhere(const void* target, bool keepTransformTweens, bool complete) {
    BusyScope busy(*this);
    int n = 0;
    // Counted first: tweens that completion callbacks start here are not killed.
    const size_t count = _active.size();
    for (size_t k = 0; k < count; ++k) {
        const ActiveEntry e = _active[k];
        if (e.slot == kNoSlot || (target && e.target != target)) continue;
        const TweenSlot& s = S(e.slot);
        if (s.state != SlotState::Alive || (keepTransformTweens && s.transform)) continue;
        if (target && Orphaned(s)) continue;
        if (complete) CompleteSlot(e.slot, false);
        KillSlot(e.slot, true);
        ++n;
    }
    return n;
}

int TweenManager::Kill(TweenTargetId target, bool complete) {
    return MayTarget(target) ? KillWhere(target.id, false, complete) : 0;
}

int TweenManager::KillOwn(TweenTargetId target, bool complete) {
    return MayTarget(target) ? KillWhere(target.id, true, complete) : 0;
}

int TweenManager::KillAll(bool complete) { return KillWhere(nullptr, false, complete); }

int TweenManager::SetPlaying(const void* target, bool playing) {
    int n = 0;
    for (const ActiveEntry& e : _active) {
        if (e.slot == kNoSlot || (target && e.target != target)) continue;
        TweenSlot& s = S(e.slot);
        // A completed tween is never played again.
        if (s.state != SlotState::Alive || s.playing == playing || (playing && s.complete))
            continue;
        if (target && Orphaned(s)) continue;
        s.playing = playing;
        ++n;
    }
    return n;
}

int TweenManager::Pause(TweenTargetId target) {
    return MayTarget(target) ? SetPlaying(target.id, false) : 0;
}

int TweenManager::Play(TweenTargetId target) {
    return MayTarget(target) ? SetPlaying(target.id, true) : 0;
}

int TweenManager::PauseAll() { return SetPlaying(nullptr, false); }

int TweenManager::PlayAll() { return SetPlaying(nullptr, true); }

bool TweenManager::IsTweening(TweenTargetId target, bool alsoCheckIfPlaying) const {
    if (!MayTarget(target)) return false;
    for (const ActiveEntry& e : _active) {
        if (e.slot == kNoSlot || e.target != target.id) continue;
        const TweenSlot& s = S(e.slot);
        if (s.state != SlotState::Alive || Orphaned(s)) continue;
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
