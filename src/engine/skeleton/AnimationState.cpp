#include "engine/skeleton/AnimationState.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonError.h"

namespace engine {

float TrackEntry::animationTime() const {
    const float d = _animation->duration();
    if (_loop && d > 0.f) return std::fmod(_trackTime, d);
    return std::min(_trackTime, d);
}

void TrackEntry::Reset() {
    _animation = nullptr;
    _next = nullptr;
    _trackTime = 0.f;
    _delay = 0.f;
    _track = 0;
    _completions = 0;
    _loop = false;
    timeScale = 1.f;
    Start = nullptr;
    Complete = nullptr;
    End = nullptr;
}

AnimationState::AnimationState(Skeleton& skeleton) : _skeleton(&skeleton) {
    _events.reserve(16);
    _entries.reserve(4);
    _free.reserve(4);
    _retired.reserve(4);
}

AnimationState::~AnimationState() = default;

const Animation& AnimationState::FindOrThrow(std::string_view name) const {
    if (const Animation* a = _skeleton->data().FindAnimation(name)) return *a;
    throw SkeletonError("skeleton '" + _skeleton->data().name() + "' has no animation '" +
                        std::string(name) + "'");
}

AnimationState::Track& AnimationState::TrackAt(int track) {
    if (track < 0 || track >= kMaxTracks)
        throw SkeletonError("animation track " + std::to_string(track) + " out of range");
    return _tracks[track];
}

TrackEntry* AnimationState::NewEntry(int track, const Animation& animation, bool loop) {
    TrackEntry* e;
    if (!_free.empty()) {
        e = _free.back();
        _free.pop_back();
    } else {
        _entries.push_back(std::make_unique<TrackEntry>());
        e = _entries.back().get();
    }
    e->Reset();
    e->_animation = &animation;
    e->_track = track;
    e->_loop = loop;
    return e;
}

void AnimationState::EndEntry(TrackEntry* entry) {
    entry->_next = nullptr;
    Queue(entry, EventKind::End);
    _retired.push_back(entry);
}

void AnimationState::EndQueue(TrackEntry* first) {
    while (first) {
        TrackEntry* next = first->_next;
        EndEntry(first);
        first = next;
    }
}

TrackEntry* AnimationState::SetAnimation(int track, std::string_view name, bool loop) {
    return SetAnimation(track, FindOrThrow(name), loop);
}

TrackEntry* AnimationState::SetAnimation(int track, const Animation& animation, bool loop) {
    Track& t = TrackAt(track);
    EndQueue(t.current);
    TrackEntry* e = NewEntry(track, animation, loop);
    t.current = e;
    Queue(e, EventKind::Start);
    Drain();
    return e;
}

TrackEntry* AnimationState::AddAnimation(int track, std::string_view name, bool loop, float delay) {
    return AddAnimation(track, FindOrThrow(name), loop, delay);
}

TrackEntry* AnimationState::AddAnimation(int track, const Animation& animation, bool loop,
                                         float delay) {
    Track& t = TrackAt(track);
    TrackEntry* last = t.current;
    while (last && last->_next) last = last->_next;
    TrackEntry* e = NewEntry(track, animation, loop);
    if (!last) {
        t.current = e;
        e->_delay = std::max(0.f, delay);
        if (e->_delay <= 0.f) Queue(e, EventKind::Start);
    } else {
        if (delay <= 0.f) {
            const float d = last->duration();
            if (d > 0.f)
                delay += last->_loop ? d * (1.f + std::floor(last->_trackTime / d))
                                     : std::max(d, last->_trackTime);
            else
                delay = last->_trackTime;
        }
        e->_delay = std::max(0.f, delay);
        last->_next = e;
    }
    Drain();
    return e;
}

void AnimationState::ClearTrack(int track) {
    Track& t = TrackAt(track);
    EndQueue(t.current);
    t.current = nullptr;
    if (t.applied) {
        t.applied->ResetToSetup(*_skeleton);
        t.applied = nullptr;
    }
    Drain();
}

void AnimationState::ClearTracks() {
    for (int i = 0; i < kMaxTracks; ++i) {
        Track& t = _tracks[i];
        EndQueue(t.current);
        t.current = nullptr;
        if (t.applied) {
            t.applied->ResetToSetup(*_skeleton);
            t.applied = nullptr;
        }
    }
    Drain();
}

TrackEntry* AnimationState::GetCurrent(int track) const {
    return track >= 0 && track < kMaxTracks ? _tracks[track].current : nullptr;
}

void AnimationState::CountCompletions(TrackEntry* e) {
    const float d = e->duration();
    int done;
    if (d <= 0.f)
        done = 1;  // an empty animation completes on its first step
    else if (e->_loop)
        done = static_cast<int>(std::floor(e->_trackTime / d));
    else
        done = e->_trackTime >= d ? 1 : 0;
    // One event per update, however many loops a long step crossed.
    if (done > e->_completions) {
        e->_completions = done;
        Queue(e, EventKind::Complete);
    }
}

void AnimationState::Update(float dt) {
    dt *= timeScale;
    for (Track& t : _tracks) {
        TrackEntry* e = t.current;
        if (!e) continue;
        float step = dt * e->timeScale;
        if (e->_delay > 0.f) {  // a first entry added with a delay on an empty track
            e->_delay -= dt;
            if (e->_delay > 0.f) continue;
            step = -e->_delay * e->timeScale;
            e->_delay = 0.f;
            Queue(e, EventKind::Start);
        }
        e->_trackTime += step;
        CountCompletions(e);
        // Hand over to queued entries whose start the current one has reached, carrying the
        // time left over in this step.
        while (TrackEntry* n = e->_next) {
            if (e->_trackTime < n->_delay) break;
            const float leftover =
                e->timeScale != 0.f ? (e->_trackTime - n->_delay) / e->timeScale : 0.f;
            EndEntry(e);
            t.current = n;
            n->_delay = 0.f;
            n->_trackTime = leftover * n->timeScale;
            Queue(n, EventKind::Start);
            if (n->_trackTime > 0.f) CountCompletions(n);
            e = n;
        }
    }
    Drain();
}

void AnimationState::Apply() {
    for (Track& t : _tracks) {
        TrackEntry* e = t.current;
        const Animation* anim = e && e->_delay <= 0.f ? e->_animation : nullptr;
        if (t.applied && t.applied != anim) t.applied->ResetToSetup(*_skeleton);
        if (anim) anim->Apply(*_skeleton, e->_trackTime, e->_loop);
        t.applied = anim;
    }
}

void AnimationState::Drain() {
    if (_draining) return;  // the outer drain delivers what listeners queue
    _draining = true;
    struct Finish {
        AnimationState& s;
        ~Finish() {
            s._events.clear();
            for (TrackEntry* r : s._retired) s._free.push_back(r);
            s._retired.clear();
            s._draining = false;
        }
    } finish{*this};
    for (size_t i = 0; i < _events.size(); ++i) {
        const Event ev = _events[i];
        TrackEntry& e = *ev.entry;
        switch (ev.kind) {
            case EventKind::Start:
                if (e.Start) e.Start(e);
                if (Start) Start(e);
                break;
            case EventKind::Complete:
                if (e.Complete) e.Complete(e);
                if (Complete) Complete(e);
                break;
            case EventKind::End:
                if (e.End) e.End(e);
                if (End) End(e);
                break;
        }
    }
}

}  // namespace engine
