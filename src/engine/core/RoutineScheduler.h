#pragma once
#include <deque>
#include <vector>

#include "engine/core/Routine.h"

namespace engine {

class Behaviour;

// Resumes the routines of every behaviour after the frame update and at the end of the frame.
class RoutineScheduler {
  public:
    enum class Phase { Update, EndOfFrame };

    ~RoutineScheduler();
    RoutineId Start(Behaviour* owner, Routine routine);
    void Stop(RoutineId id);
    void StopAll(const Behaviour* owner);
    void Tick(Phase phase);
    int RunningCount() const { return _running; }

  private:
    struct Entry {
        RoutineId id = 0;
        size_t slot = 0;
        Behaviour* owner = nullptr;
        Routine::Handle top;
        RoutineWait wait;
        uint64_t stamp = 0;
        bool alive = false;
        bool resuming = false;
        bool stopRequested = false;
    };
    void Resume(Entry& e);
    void Free(Entry& e);
    bool Ready(const Entry& e, Phase phase) const;

    std::deque<Entry> _entries;  // stable addresses while routines start routines
    std::vector<size_t> _free;
    RoutineId _nextId = 1;
    uint64_t _tick = 1;
    int _running = 0;
};

}  // namespace engine
