#pragma once
#include <cstdint>

#include "engine/tween/Ease.h"
#include "engine/tween/TweenTypes.h"

namespace engine {

class TweenManager;
struct TweenSlot;

// A small value handle to a running tween (a pool slot and the generation it was issued for).
// Setters chain: `Tweens::MoveX(t, 3, 0.9f).SetEase(Ease::OutBounce).OnComplete([this] {...})`.
// Once its tween has finished or been killed the handle reads inactive and every call on it does
// nothing, so a stale or default-made handle is always safe to use.
//
// A tween inside a sequence belongs to the sequence: it reads active while the sequence lives,
// but it cannot be paused, played, killed or completed on its own. Configure it (ease, loops,
// delay, callbacks) before adding it to the sequence.
class Tween {
  public:
    Tween() = default;

    // Setters, before or while playing. Delay, loops and ease default to 0, 1 and the manager's
    // default ease (OutQuad); sequences default to Linear.
    Tween SetEase(Ease ease) const;
    Tween SetEase(Ease ease, float overshootOrAmplitude) const;
    Tween SetEase(Ease ease, float amplitude, float period) const;
    Tween SetDelay(float seconds) const;
    // `loops` -1 repeats for ever; 0 counts as 1.
    Tween SetLoops(int loops, LoopType type = LoopType::Restart) const;
    // The end value is taken as an offset from the start value captured when the tween starts.
    Tween SetRelative(bool relative = true) const;
    // True: advances with unscaled time, independent of Time::timeScale.
    Tween SetUpdate(bool independentUpdate) const;
    // False keeps a completed tween alive (paused at its end) so it can be restarted.
    Tween SetAutoKill(bool autoKill) const;
    Tween SetTarget(TweenTargetId target) const;
    // Plays from the given value to the current one: jumps to the given value at once.
    Tween From(bool relative = false) const;
    Tween ChangeStartValue(float value) const;
    Tween ChangeStartValue(Vec2 value) const;
    Tween ChangeStartValue(const Color& value) const;
    Tween ChangeEndValue(float value) const;
    Tween ChangeEndValue(Vec2 value) const;
    Tween ChangeEndValue(const Color& value) const;

    // Callbacks replace any set before. They may start, kill or complete any tween, this one
    // included. Order within a frame: OnStart, OnUpdate, OnStepComplete, OnComplete, OnKill.
    Tween OnStart(TweenCallback callback) const;         // once, when the delay is over
    Tween OnUpdate(TweenCallback callback) const;        // after every step
    Tween OnStepComplete(TweenCallback callback) const;  // at the end of every loop
    Tween OnComplete(TweenCallback callback) const;      // at the end of the last loop
    Tween OnKill(TweenCallback callback) const;          // when removed, for any reason

    bool IsActive() const;
    bool IsPlaying() const;   // active, not paused and not complete
    bool IsComplete() const;  // only observable on a live tween (autoKill off, or in callbacks)
    bool IsNested() const;    // owned by a sequence
    float Duration(bool includeLoops = true) const;  // infinity for endless loops
    float Elapsed(bool includeLoops = true) const;   // delay excluded
    float Delay() const;
    int CompletedLoops() const;

    void Pause() const;
    void Play() const;  // continue where it was paused
    void Restart(bool includeDelay = true) const;
    // Jumps to the end value and runs OnComplete; does nothing on endless loops. For sequences
    // the callbacks inside are skipped unless `withCallbacks`.
    void Complete(bool withCallbacks = false) const;
    // Stops where it stands (OnComplete does not run), or completes it first.
    void Kill(bool complete = false) const;
    // Jumps to `time` seconds (loops included, delay excluded); pauses unless `andPlay`.
    void Goto(float time, bool andPlay = false) const;

    explicit operator bool() const { return IsActive(); }
    bool operator==(const Tween& o) const {
        return _index == o._index && _generation == o._generation;
    }

  protected:
    friend class TweenManager;
    friend class Sequence;
    static constexpr uint32_t kNone = 0xFFFFFFFFu;
    Tween(uint32_t index, uint32_t generation) : _index(index), _generation(generation) {}
    // The live slot of this handle (and its manager), or null.
    TweenSlot* Live(TweenManager** manager = nullptr, bool topLevelOnly = false) const;

    uint32_t _index = kNone;
    uint32_t _generation = 0;
};

}  // namespace engine
