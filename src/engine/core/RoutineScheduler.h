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
    int RunningCount() const { return running_; }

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

    std::deque<Entry> entries_;  // stable addresses while routines start routines
    std::vector<size_t> free_;
    RoutineId nextId_ = 1;
    uint64_t tick_ = 1;
    int running_ = 0;
};

}  // namespace engine
