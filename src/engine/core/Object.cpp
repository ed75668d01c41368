#include "engine/core/Object.h"

namespace engine {

Object::~Object() {
    if (tracker_) {
        tracker_->object = nullptr;
        ReleaseTracker(tracker_);
    }
}

Object::Tracker* Object::AcquireTracker() {
    if (!tracker_) tracker_ = new Tracker{this, 1};
    ++tracker_->refs;
    return tracker_;
}

}  // namespace engine
