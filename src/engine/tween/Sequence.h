#pragma once
#include "engine/tween/Tween.h"

namespace engine {

// A timeline of tweens, intervals and callbacks that plays as one tween. Tweens added to it are
// owned by it (they stop being updated on their own). Build it before it first updates: once it
// has started, additions are ignored. Default ease Linear, applied to the whole timeline.
class Sequence : public Tween {
  public:
    Sequence() = default;

    // At the end of the timeline.
    Sequence Append(Tween tween) const;
    // At the same time as the last tween appended or inserted.
    Sequence Join(Tween tween) const;
    // At `time` seconds from the start of the timeline.
    Sequence Insert(float time, Tween tween) const;
    Sequence AppendInterval(float seconds) const;
    // Shifts everything added so far later by `seconds`.
    Sequence PrependInterval(float seconds) const;
    Sequence AppendCallback(TweenCallback callback) const;
    Sequence InsertCallback(float time, TweenCallback callback) const;

    // The setters of Tween, keeping the chain a Sequence.
    Sequence SetEase(Ease ease) const {
        Tween::SetEase(ease);
        return *this;
    }
    Sequence SetEase(Ease ease, float param) const {
        Tween::SetEase(ease, param);
        return *this;
    }
    Sequence SetDelay(float s) const {
        Tween::SetDelay(s);
        return *this;
    }
    Sequence SetLoops(int loops, LoopType type = LoopType::Restart) const {
        Tween::SetLoops(loops, type);
        return *this;
    }
    Sequence SetUpdate(bool independent) const {
        Tween::SetUpdate(independent);
        return *this;
    }
    Sequence SetAutoKill(bool autoKill) const {
        Tween::SetAutoKill(autoKill);
        return *this;
    }
    Sequence SetTarget(TweenTargetId target) const {
        Tween::SetTarget(target);
        return *this;
    }
    Sequence OnStart(TweenCallback cb) const {
        Tween::OnStart(std::move(cb));
        return *this;
    }
    Sequence OnUpdate(TweenCallback cb) const {
        Tween::OnUpdate(std::move(cb));
        return *this;
    }
    Sequence OnStepComplete(TweenCallback cb) const {
        Tween::OnStepComplete(std::move(cb));
        return *this;
    }
    Sequence OnComplete(TweenCallback cb) const {
        Tween::OnComplete(std::move(cb));
        return *this;
    }
    Sequence OnKill(TweenCallback cb) const {
        Tween::OnKill(std::move(cb));
        return *this;
    }

  private:
    friend class TweenManager;
    Sequence(uint32_t index, uint32_t generation) : Tween(index, generation) {}
};

}  // namespace engine
