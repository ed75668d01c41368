// Pieces shared by the files that implement TweenManager: slot addressing, what each kind of
// tween needs, and the record of a callback set while it runs. Not for use outside the tween
// folder.
#pragma once

#include <cstdint>
#include <limits>

#include "engine/tween/Ease.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenSlot.h"

namespace engine {
namespace tween_detail {

inline constexpr uint32_t kChunkBits = 8;
inline constexpr uint32_t kChunkSize = 1u << kChunkBits;
inline constexpr float kInfinity = std::numeric_limits<float>::infinity();

// A new generation for a slot being (re)used; unique across managers.
uint32_t NextGeneration();

// The default curve and the straight line inline, by Easing::Evaluate's own formulas (so the
// values are the same to the bit); every other curve through it.
inline float EaseAt(Ease ease, float t, float param, float period) {
    if (t <= 0.f) return 0.f;
    if (t >= 1.f) return 1.f;
    if (ease == Ease::OutQuad) return -t * (t - 2.f);
    if (ease == Ease::Linear) return t;
    return Easing::Evaluate(ease, t, param, period);
}

inline bool IsPunch(TweenKind k) {
    return k == TweenKind::PunchPosition || k == TweenKind::PunchScale ||
           k == TweenKind::PunchRotation;
}
inline bool IsShake(TweenKind k) {
    return k == TweenKind::ShakePosition || k == TweenKind::ShakeScale ||
           k == TweenKind::ShakeRotation;
}
inline bool IsRotation(TweenKind k) {
    return k == TweenKind::Rotation || k == TweenKind::LocalRotation;
}
// Punches and shakes of the same channel of a transform share their start.
inline int Channel(TweenKind k) {
    switch (k) {
        case TweenKind::PunchPosition:
        case TweenKind::ShakePosition:
            return 1;
        case TweenKind::PunchScale:
        case TweenKind::ShakeScale:
            return 2;
        case TweenKind::PunchRotation:
        case TweenKind::ShakeRotation:
            return 3;
        default:
            return 0;
    }
}
// Kinds whose start value is read from their property.
inline bool HasValue(TweenKind k) {
    return k != TweenKind::None && k != TweenKind::Sequence && k != TweenKind::Callback &&
           !IsPunch(k) && !IsShake(k);
}

inline float TotalLength(const TweenSlot& s) {
    if (s.loops < 0) return kInfinity;
    return s.duration * static_cast<float>(s.loops);
}

}  // namespace tween_detail

// A callback set while that very callback runs is stored once nothing runs.
struct TweenManager::PendingCallback {
    uint32_t slot;
    uint32_t generation;
    int which;
    TweenCallback callback;
};

// Slot lookups are on every hot path, so they are inline for every part of the manager.
inline TweenSlot& TweenManager::S(uint32_t i) const {
    return _slots[i >> tween_detail::kChunkBits][i & (tween_detail::kChunkSize - 1)];
}

inline TweenSlotCallbacks& TweenManager::C(uint32_t i) const {
    return _callbacks[i >> tween_detail::kChunkBits][i & (tween_detail::kChunkSize - 1)];
}

inline bool TweenManager::Alive(Root r) const {
    const TweenSlot& s = S(r.index);
    return s.generation == r.generation && s.state == SlotState::Alive;
}

inline bool TweenManager::Invoke(uint32_t i, int which, Root root) {
    if (!(S(i).callbackMask & (1u << which))) return Alive(root);
    return RunCallback(i, which, root);
}

}  // namespace engine
