#pragma once
// Storage of one pooled tween. Private to the tween facility's sources.
#include <cstdint>

#include "engine/core/Object.h"
#include "engine/tween/TweenManager.h"

namespace engine {

enum class SlotState : uint8_t { Free, Alive, Dead };

inline constexpr uint32_t kNoSlot = 0xFFFFFFFFu;

// Which callback; bit (1 << which) in the masks below.
enum CallbackIndex : int {
    kOnStart,
    kOnUpdate,
    kOnStepComplete,
    kOnComplete,
    kOnKill,
    kCallbackCount
};

// The per-frame part: timing, values and links, kept apart from the bulky callbacks.
struct TweenSlot {
    uint32_t generation = 0;
    SlotState state = SlotState::Free;
    TweenKind kind = TweenKind::None;
    Ease ease = Ease::OutQuad;
    LoopType loopType = LoopType::Restart;
    RotateMode rotateMode = RotateMode::Fast;
    TweenValueType valueType = TweenValueType::Float;
    uint8_t callbackMask = 0;  // callbacks set
    uint8_t runningMask = 0;   // callbacks executing right now
    bool playing = true;
    bool started = false;  // start values captured, OnStart sent
    bool complete = false;
    bool independent = false;
    bool relative = false;
    bool autoKill = true;
    bool startKnown = false;  // start value given (value tweens, From, ChangeStartValue)
    bool watchesTarget = false;
    bool done = false;  // a sequence callback passed in the current direction
    bool fadeOut = true;

    float duration = 0.f;  // one loop
    float delay = 0.f;
    float delayElapsed = 0.f;
    float position = 0.f;  // within the current loop
    int32_t loops = 1;     // -1 endless
    int32_t loop = 0;      // loops completed before the current one
    float easeParam = Easing::kDefaultOvershoot;
    float easePeriod = 0.f;  // 0: the curve's default

    TweenValue start, end, change;
    Transform* transform = nullptr;
    Ref<Object> target;
    const void* targetId = nullptr;
    uint32_t activePos = kNoSlot;

    // Sequences and the tweens inside them.
    uint32_t parent = kNoSlot;
    uint32_t firstChild = kNoSlot, lastChild = kNoSlot;
    uint32_t prevSibling = kNoSlot, nextSibling = kNoSlot;
    float seqStart = 0.f;    // where a nested tween begins on its parent's timeline
    float seqLength = 0.f;   // its length there, loops included
    float timeline = 0.f;    // a sequence: the (eased) timeline position its children were moved to
    float lastInsert = 0.f;  // a sequence: where Join places the next tween
    float childTime = 0.f;   // a nested tween: its local time last applied

    // Punch and shake: segments of a zig-zag path around the start value.
    int32_t segments = 2;
    int32_t segIndex = -1;
    float shapeParam = 1.f;  // elasticity (punch) or randomness in degrees (shake)
    uint32_t seed = 0, rng = 0;
    float angle = 0.f;
    TweenValue segFrom, segTo;
};

struct TweenSlotCallbacks {
    TweenCallback on[kCallbackCount];
    TweenGetter getter;
    TweenSetter setter;
};

// Marks the manager busy while user code may run; slots killed meanwhile are released when the
// outermost scope closes.
class TweenManager::BusyScope {
  public:
    explicit BusyScope(TweenManager& m) : _m(m) { ++_m._busy; }
    ~BusyScope() {
        if (--_m._busy == 0) _m.Flush();
    }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

  private:
    TweenManager& _m;
};

}  // namespace engine
