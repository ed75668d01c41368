#include "engine/skeleton/AnimationState.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonError.h"

namespace engine {

float TrackEntry::animationTime() const {
    const float d = animation_->duration();
    if (loop_ && d > 0.f) return std::fmod(trackTime_, d);
    return std::min(trackTime_, d);
}

void TrackEntry::Reset() {
    animation_ = nullptr;
    next_ = nullptr;
    trackTime_ = 0.f;
    delay_ = 0.f;
    track_ = 0;
    completions_ = 0;
    loop_ = false;
    timeScale = 1.f;
    Start = nullptr;
    Complete = nullptr;
    End = nullptr;
}

AnimationState::AnimationState(Skeleton& skeleton) : skeleton_(&skeleton) {
    events_.reserve(16);
    entries_.reserve(4);
    free_.reserve(4);
    retired_.reserve(4);
}

AnimationState::~AnimationState() = default;

const Animation& AnimationState::FindOrThrow(std::string_view name) const {
    if (const Animation* a = skeleton_->data().FindAnimation(name)) return *a;
    throw SkeletonError("skeleton '" + skeleton_->data().name() + "' has no animation '" +
                        std::string(name) + "'");
}

AnimationState::Track& AnimationState::TrackAt(int track) {
    if (track < 0 || track >= kMaxTracks)
        throw SkeletonError("animation track " + std::to_string(track) + " out of range");
    return tracks_[track];
}

TrackEntry* AnimationState::NewEntry(int track, const Animation& animation, bool loop) {
    TrackEntry* e;
    if (!free_.empty()) {
        e = free_.back();
        free_.pop_back();
    } else {
        entries_.push_back(std::make_unique<TrackEntry>());
        e = entries_.back().get();
    }
    e->Reset();
    e->animation_ = &animation;
    e->track_ = track;
    e->loop_ = loop;
    return e;
}

void AnimationState::EndEntry(TrackEntry* entry) {
    entry->next_ = nullptr;
    Queue(entry, EventKind::End);
    retired_.push_back(entry);
}

void AnimationState::EndQueue(TrackEntry* first) {
    while (first) {
        TrackEntry* next = first->next_;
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
    while (last && last->next_) last = last->next_;
    TrackEntry* e = NewEntry(track, animation, loop);
    if (!last) {
        t.current = e;
        e->delay_ = std::max(0.f, delay);
        if (e->delay_ <= 0.f) Queue(e, EventKind::Start);
    } else {
        if (delay <= 0.f) {
            const float d = last->duration();
            if (d > 0.f)
                delay += last->loop_ ? d * (1.f + std::floor(last->trackTime_ / d))
                                     : std::max(d, last->trackTime_);
            else
                delay = last->trackTime_;
        }
        e->delay_ = std::max(0.f, delay);
        last->next_ = e;
    }
    Drain();
    return e;
}

void AnimationState::ClearTrack(int track) {
    Track& t = TrackAt(track);
    EndQueue(t.current);
    t.current = nullptr;
    if (t.applied) {
        t.applied->ResetToSetup(*skeleton_);
        t.applied = nullptr;
    }
    Drain();
}

void AnimationState::ClearTracks() {
    for (int i = 0; i < kMaxTracks; ++i) {
        Track& t = tracks_[i];
        EndQueue(t.current);
        t.current = nullptr;
        if (t.applied) {
            t.applied->ResetToSetup(*skeleton_);
            t.applied = nullptr;
        }
    }
    Drain();
}

TrackEntry* AnimationState::GetCurrent(int track) const {
    return track >= 0 && track < kMaxTracks ? tracks_[track].current : nullptr;
}

void AnimationState::CountCompletions(TrackEntry* e) {
    const float d = e->duration();
    int done;
    if (d <= 0.f)
        done = 1;  // an empty animation completes on its first step
    else if (e->loop_)
        done = static_cast<int>(std::floor(e->trackTime_ / d));
    else
        done = e->trackTime_ >= d ? 1 : 0;
    // One event per update, however many loops a long step crossed.
    if (done > e->completions_) {
        e->completions_ = done;
        Queue(e, EventKind::Complete);
    }
}

void AnimationState::Update(float dt) {
    dt *= timeScale;
    for (Track& t : tracks_) {
        TrackEntry* e = t.current;
        if (!e) continue;
        float step = dt * e->timeScale;
        if (e->delay_ > 0.f) {  // a first entry added with a delay on an empty track
            e->delay_ -= dt;
            if (e->delay_ > 0.f) continue;
            step = -e->delay_ * e->timeScale;
            e->delay_ = 0.f;
            Queue(e, EventKind::Start);
        }
        e->trackTime_ += step;
        CountCompletions(e);
        // Hand over to queued entries whose start the current one has reached, carrying the
        // time left over in this step.
        while (TrackEntry* n = e->next_) {
            if (e->trackTime_ < n->delay_) break;
            const float leftover =
                e->timeScale != 0.f ? (e->trackTime_ - n->delay_) / e->timeScale : 0.f;
            EndEntry(e);
            t.current = n;
            n->delay_ = 0.f;
            n->trackTime_ = leftover * n->timeScale;
            Queue(n, EventKind::Start);
            if (n->trackTime_ > 0.f) CountCompletions(n);
            e = n;
        }
    }
    Drain();
}

void AnimationState::Apply() {
    for (Track& t : tracks_) {
        TrackEntry* e = t.current;
        const Animation* anim = e && e->delay_ <= 0.f ? e->animation_ : nullptr;
        if (t.applied && t.applied != anim) t.applied->ResetToSetup(*skeleton_);
        if (anim) anim->Apply(*skeleton_, e->trackTime_, e->loop_);
        t.applied = anim;
    }
}

void AnimationState::Drain() {
    if (draining_) return;  // the outer drain delivers what listeners queue
    draining_ = true;
    struct Finish {
        AnimationState& s;
        ~Finish() {
            s.events_.clear();
            for (TrackEntry* r : s.retired_) s.free_.push_back(r);
            s.retired_.clear();
            s.draining_ = false;
        }
    } finish{*this};
    for (size_t i = 0; i < events_.size(); ++i) {
        const Event ev = events_[i];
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
