#pragma once
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/skeleton/Animation.h"

namespace engine {

class Skeleton;
class AnimationState;

// One animation playing, or queued to play, on a track. Entries are pooled by their state:
// a pointer stays valid until the entry's End event has been delivered.
class TrackEntry {
  public:
    using Listener = std::function<void(TrackEntry&)>;

    const Animation& animation() const { return *_animation; }
    int trackIndex() const { return _track; }
    bool loop() const { return _loop; }
    // Seconds played so far (grows past the duration of a finished, non-looping entry).
    float trackTime() const { return _trackTime; }
    // The animation's duration.
    float duration() const { return _animation->duration(); }
    // The time the animation is posed at: wrapped when looping, held at the end otherwise.
    float animationTime() const;
    // True once a non-looping entry has reached its end (it keeps holding the last pose).
    bool isComplete() const { return !_loop && _trackTime >= _animation->duration(); }
    // The entry queued after this one, or null.
    TrackEntry* next() const { return _next; }

    float timeScale = 1.f;

    // Told when the entry becomes current, each time it reaches the end of its animation
    // (every loop; once for a non-looping entry), and when it is replaced or cleared.
    Listener Start;
    Listener Complete;
    Listener End;

  private:
    friend class AnimationState;
    void Reset();

    const Animation* _animation = nullptr;
    TrackEntry* _next = nullptr;
    float _trackTime = 0.f;
    float _delay = 0.f;  // queued: starts when the previous entry's track time reaches it;
                         // current: seconds still to wait before it starts
    int _track = 0;
    int _completions = 0;
    bool _loop = false;
};

// Plays named animations of one skeleton on numbered tracks (track 0 is the one the game
// uses; higher tracks pose after lower ones). No mixing: a new animation replaces the old
// at once, and what the old one keyed that the new one does not goes back to the setup pose.
class AnimationState {
  public:
    static constexpr int kMaxTracks = 4;

    explicit AnimationState(Skeleton& skeleton);
    ~AnimationState();
    AnimationState(const AnimationState&) = delete;
    AnimationState& operator=(const AnimationState&) = delete;

    Skeleton& skeleton() const { return *_skeleton; }

    // Replaces the track's animation (and anything queued after it). An animation the
    // skeleton lacks, or a track outside 0..kMaxTracks-1, raises SkeletonError.
    TrackEntry* SetAnimation(int track, std::string_view name, bool loop);
    TrackEntry* SetAnimation(int track, const Animation& animation, bool loop);
    // Queues an animation after the last entry of the track. A delay ≤ 0 starts it when that
    // entry ends (the end of its current loop for a looping entry) plus the delay; a positive
    // delay counts from that entry's start. On an empty track it starts after `delay`.
    TrackEntry* AddAnimation(int track, std::string_view name, bool loop, float delay = 0.f);
    TrackEntry* AddAnimation(int track, const Animation& animation, bool loop, float delay = 0.f);
    // Empties every track and puts what their animations keyed back to the setup pose.
    void ClearTracks();
    void ClearTrack(int track);

    // Null when the track is empty.
    TrackEntry* GetCurrent(int track) const;

    // Advances every track by `dt` × timeScale seconds, delivering Start, Complete and End
    // events afterwards (listeners may set animations).
    void Update(float dt);
    // Poses the skeleton from the current entries.
    void Apply();

    float timeScale = 1.f;
    // Told for every entry of every track, after the entry's own listener.
    TrackEntry::Listener Start;
    TrackEntry::Listener Complete;
    TrackEntry::Listener End;

  private:
    enum class EventKind : uint8_t { Start, Complete, End };
    struct Event {
        TrackEntry* entry;
        EventKind kind;
    };
    struct Track {
        TrackEntry* current = nullptr;
        const Animation* applied = nullptr;  // the animation last posed on this track
    };

    const Animation& FindOrThrow(std::string_view name) const;
    Track& TrackAt(int track);
    TrackEntry* NewEntry(int track, const Animation& animation, bool loop);
    void EndEntry(TrackEntry* entry);  // End event, then back to the pool
    void EndQueue(TrackEntry* first);
    void CountCompletions(TrackEntry* entry);
    void Queue(TrackEntry* entry, EventKind kind) { _events.push_back({entry, kind}); }
    void Drain();

    Skeleton* _skeleton;
    Track _tracks[kMaxTracks];
    std::vector<std::unique_ptr<TrackEntry>> _entries;  // every entry ever made
    std::vector<TrackEntry*> _free;
    std::vector<TrackEntry*> _retired;  // ended while events were being delivered
    std::vector<Event> _events;
    bool _draining = false;
};

}  // namespace engine
