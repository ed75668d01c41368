/*
 * Implements the tween handle: a call turns the index and generation into a pool slot through
 * Live, then edits the slot or passes the index to the manager. A handle that no longer resolves
 * gives a neutral answer or does nothing. Calls that steer playback, and the setters for delay,
 * loops, update mode and auto-kill, ask for a top-level tween, so they pass over one inside a
 * sequence. Ease, callbacks and end values can also be set on nested tweens.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenManagerInternals.h"

namespace engine {

TweenTargetId::TweenTargetId(const Object* o) : id(o), object(const_cast<Object*>(o)) {}

// A transform stands for its game object, so tweens started on either are found under the same
// target. A null transform leaves the members at their defaults.
TweenTargetId::TweenTargetId(const Transform* t) {
    if (!t) return;
    Object* go = t->gameObject();
    id = go;
    object = go;
}

// Uses Find rather than Get, so asking about an old handle does not create a manager. The manager
// pointer is filled in before the handle is resolved, so callers must test the returned slot, not
// that pointer.
TweenSlot* Tween::Live(TweenManager** manager, bool topLevelOnly) const {
    if (_index == kNone) return nullptr;
    TweenManager* m = TweenManager::Find();
    if (!m) return nullptr;
    if (manager) *manager = m;
    return topLevelOnly ? m->ResolveTopLevel(*this) : m->Resolve(*this);
}

Tween Tween::SetEase(Ease ease) const {
    if (TweenSlot* s = Live()) s->ease = ease;
    return *this;
}

Tween Tween::SetEase(Ease ease, float overshootOrAmplitude) const {
    if (TweenSlot* s = Live()) {
        s->ease = ease;
        s->easeParam = overshootOrAmplitude;
    }
    return *this;
}

Tween Tween::SetEase(Ease ease, float amplitude, float period) const {
    if (TweenSlot* s = Live()) {
        s->ease = ease;
        s->easeParam = amplitude;
        s->easePeriod = period;
    }
    return *this;
}

Tween Tween::SetDelay(float seconds) const {
    // A delay set after the start is ignored, and a negative one becomes 0.
    if (TweenSlot* s = Live(nullptr, true); s && !s->started) s->delay = std::max(0.f, seconds);
    return *this;
}

Tween Tween::SetLoops(int loops, LoopType type) const {
    if (TweenSlot* s = Live(nullptr, true)) {
        // Any negative count is stored as -1, the endless mark that Duration tests for; 0 becomes
        // 1.
        s->loops = loops < 0 ? -1 : std::max(1, loops);
        s->loopType = type;
    }
    return *this;
}

Tween Tween::SetRelative(bool relative) const {
    if (TweenSlot* s = Live(); s && !s->started) s->relative = relative;
    return *this;
}

Tween Tween::SetUpdate(bool independentUpdate) const {
    if (TweenSlot* s = Live(nullptr, true)) s->independent = independentUpdate;
    return *this;
}

Tween Tween::SetAutoKill(bool autoKill) const {
    if (TweenSlot* s = Live(nullptr, true)) s->autoKill = autoKill;
    return *this;
}

Tween Tween::SetTarget(TweenTargetId target) const {
    TweenManager* m = nullptr;
    if (Live(&m)) m->Retarget(_index, target);
    return *this;
}

Tween Tween::From(bool relative) const {
    TweenManager* m = nullptr;
    TweenSlot* s = Live(&m);
    if (!s || s->started || s->kind == TweenKind::None || s->kind == TweenKind::Sequence ||
        s->kind == TweenKind::Callback)
        return *this;
    // Reading and writing the value can run a caller's getter and setter. The scope holds back the
    // release of killed slots, as s is still used afterwards.
    TweenManager::BusyScope busy(*m);
    // startKnown means both ends were given, as by StartValue or ChangeStartValue; swapping them
    // needs no read, and `relative` has no effect here.
    if (s->kind == TweenKind::Custom && s->startKnown) {
        std::swap(s->start, s->end);  // value tweens: play the given range the other way
    } else if (s->kind >= TweenKind::PunchPosition && s->kind <= TweenKind::ShakeRotation) {
        return *this;  // punches and shakes always end where they started
    } else {
        // With a current value of 5 and an end of 2, the tween runs from 2 to 5, or from 7 to 5
        // when relative.
        const TweenValue current = m->Read(_index);
        TweenValue from = relative ? current + s->end : s->end;
        // Just w comes from the given value. The other components keep their current state, so a
        // fade does not alter the colour.
        if (s->valueType == TweenValueType::Alpha) {
            const float alpha = from.w;
            from = current;
            from.w = alpha;
        }
        s->start = from;
        s->end = current;
        s->startKnown = true;
    }
    // The end is now an absolute value; left set, the flag would have it taken as an offset once
    // the tween starts.
    s->relative = false;
    m->Write(_index, s->start);
    return *this;
}

namespace {
// A started tween holds end - start in change, so moving either end must renew it: from 2 to 5 it
// is 3, and with the end moved to 8 it is 6. Before the start it is left alone, as the start value
// may still be unknown.
void RefreshChange(TweenSlot& s) {
    if (s.started) s.change = s.end - s.start;
}
}  // namespace

Tween Tween::ChangeStartValue(float value) const {
    return ChangeStartValue(Color{value, 0.f, 0.f, 0.f});
}
Tween Tween::ChangeStartValue(Vec2 value) const {
    return ChangeStartValue(Color{value.x, value.y, 0.f, 0.f});
}
Tween Tween::ChangeStartValue(const Color& value) const {
    if (TweenSlot* s = Live()) {
        s->start = ToTweenValue(value);
        s->startKnown = true;
        RefreshChange(*s);
    }
    return *this;
}

Tween Tween::ChangeEndValue(float value) const {
    if (TweenSlot* s = Live()) {
        // Alpha tweens keep their number in w, so the colour components of the end value stay as
        // they were.
        if (s->valueType == TweenValueType::Alpha)
            s->end.w = value;
        else
            s->end = ToTweenValue(value);
        RefreshChange(*s);
    }
    return *this;
}
Tween Tween::ChangeEndValue(Vec2 value) const {
    if (TweenSlot* s = Live()) {
        s->end = ToTweenValue(value);
        RefreshChange(*s);
    }
    return *this;
}
Tween Tween::ChangeEndValue(const Color& value) const {
    if (TweenSlot* s = Live()) {
        s->end = ToTweenValue(value);
        RefreshChange(*s);
    }
    return *this;
}

// Like the four setters after it, this accepts nested tweens, so parts of a sequence can have
// callbacks of their own. On a dead handle the callback is dropped.
Tween Tween::OnStart(TweenCallback callback) const {
    TweenManager* m = nullptr;
    if (Live(&m)) m->SetCallback(_index, kOnStart, std::move(callback));
    return *this;
}
Tween Tween::OnUpdate(TweenCallback callback) const {
    TweenManager* m = nullptr;
    if (Live(&m)) m->SetCallback(_index, kOnUpdate, std::move(callback));
    return *this;
}
Tween Tween::OnStepComplete(TweenCallback callback) const {
    TweenManager* m = nullptr;
    if (Live(&m)) m->SetCallback(_index, kOnStepComplete, std::move(callback));
    return *this;
}
Tween Tween::OnComplete(TweenCallback callback) const {
    TweenManager* m = nullptr;
    if (Live(&m)) m->SetCallback(_index, kOnComplete, std::move(callback));
    return *this;
}
Tween Tween::OnKill(TweenCallback callback) const {
    TweenManager* m = nullptr;
    if (Live(&m)) m->SetCallback(_index, kOnKill, std::move(callback));
    return *this;
}

bool Tween::IsActive() const { return Live() != nullptr; }

bool Tween::IsPlaying() const {
    TweenManager* m = nullptr;
    const TweenSlot* s = Live(&m);
    if (!s || s->complete) return false;
    if (s->parent == kNoSlot) return s->playing;
    // Inside a sequence: while the sequence plays and this part is under way.
    const TweenSlot* root = s;
    while (root->parent != kNoSlot) root = &m->S(root->parent);
    // Pause and Play act on top-level tweens, so the outermost sequence's playing flag decides for
    // everything nested in it, however deep.
    return s->started && root->playing && !root->complete;
}

bool Tween::IsComplete() const {
    const TweenSlot* s = Live();
    return s && s->complete;
}

bool Tween::IsNested() const {
    const TweenSlot* s = Live();
    return s && s->parent != kNoSlot;
}

float Tween::Duration(bool includeLoops) const {
    const TweenSlot* s = Live();
    if (!s) return 0.f;
    if (!includeLoops) return s->duration;
    // Must come before the product, which would turn the -1 mark into a negative duration.
    if (s->loops < 0) return std::numeric_limits<float>::infinity();
    return s->duration * static_cast<float>(s->loops);
}

float Tween::Elapsed(bool includeLoops) const {
    const TweenSlot* s = Live();
    if (!s) return 0.f;
    // With loop 2, a duration of 1.5 and a position of 0.5, this gives 3.5 seconds, or 0.5 without
    // loops.
    return includeLoops ? static_cast<float>(s->loop) * s->duration + s->position : s->position;
}

float Tween::Delay() const {
    const TweenSlot* s = Live();
    return s ? s->delay : 0.f;
}

int Tween::CompletedLoops() const {
    const TweenSlot* s = Live();
    if (!s) return 0;
    // loop counts from 0, so on completion the loop it stands on is added: loop 2 reads as 3.
    return s->loop + (s->complete ? 1 : 0);
}

void Tween::Pause() const {
    if (TweenSlot* s = Live(nullptr, true)) s->playing = false;
}

void Tween::Play() const {
    // A completed tween is not resumed; Restart is the way to run it again.
    if (TweenSlot* s = Live(nullptr, true); s && !s->complete) s->playing = true;
}

void Tween::Restart(bool includeDelay) const {
    TweenManager* m = nullptr;
    if (Live(&m, true)) m->RestartSlot(_index, includeDelay);
}

void Tween::Complete(bool withCallbacks) const {
    TweenManager* m = nullptr;
    if (Live(&m, true)) m->CompleteSlot(_index, withCallbacks);
}

void Tween::Kill(bool complete) const {
    TweenManager* m = nullptr;
    if (!Live(&m, true)) return;
    // Completing may run callbacks that kill this tween. While the scope lasts its slot is not
    // released, so the index cannot come to mean another tween before the second check.
    TweenManager::BusyScope busy(*m);
    if (complete) m->CompleteSlot(_index, false);
    // Completion may already have killed the tween, so the handle is resolved again to avoid
    // killing it twice.
    if (Live(nullptr, true)) m->KillSlot(_index, true);
}

void Tween::Goto(float time, bool andPlay) const {
    TweenManager* m = nullptr;
    if (Live(&m, true)) m->GotoSlot(_index, time, andPlay);
}

}  // namespace engine
