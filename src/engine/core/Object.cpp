#include "engine/core/Object.h"

namespace engine {

Object::~Object() {
    if (_tracker) {
        _tracker->object = nullptr;
        ReleaseTracker(_tracker);
    }
}

Object::Tracker* Object::AcquireTracker() {
    if (!_tracker) _tracker = new Tracker{this, 1};
    ++_tracker->refs;
    return _tracker;
}

}  // namespace engine
