#include "engine/core/Object.h"

#include <memory>
#include <vector>

namespace engine {

namespace {

// Free trackers, refilled 256 at a time. Blocks are never returned: the number of live
// handles levels off, and so does this. One list per thread, so worlds run on different
// threads never share it.
struct TrackerFreeList {
    static constexpr size_t kBlock = 256;
    std::vector<std::unique_ptr<Object::Tracker[]>> blocks;
    std::vector<Object::Tracker*> free;
};

TrackerFreeList& Trackers() {
    // Reachable for the whole run (handles may be released during static destruction).
    thread_local TrackerFreeList* list = new TrackerFreeList();
    return *list;
}

}  // namespace

Object::Tracker* Object::NewTracker(Object* object) {
    TrackerFreeList& list = Trackers();
    if (list.free.empty()) {
        list.blocks.push_back(std::make_unique<Tracker[]>(TrackerFreeList::kBlock));
        Tracker* block = list.blocks.back().get();
        list.free.reserve(list.blocks.size() * TrackerFreeList::kBlock);  // room for every one
        for (size_t i = TrackerFreeList::kBlock; i-- > 0;) list.free.push_back(block + i);
    }
    Tracker* t = list.free.back();
    list.free.pop_back();
    *t = Tracker{object, 1};
    return t;
}

void Object::FreeTracker(Tracker* t) { Trackers().free.push_back(t); }

Object::~Object() {
    if (_tracker) {
        _tracker->object = nullptr;
        ReleaseTracker(_tracker);
    }
}

Object::Tracker* Object::AcquireTracker() {
    if (!_tracker) _tracker = NewTracker(this);
    ++_tracker->refs;
    return _tracker;
}

}  // namespace engine
