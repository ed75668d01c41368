#include "engine/ui/EventTrigger.h"

namespace engine::ui {

void EventTrigger::AddListener(PointerEventType type, Callback callback) {
    events_[static_cast<int>(type)].AddListener(std::move(callback));
}

void EventTrigger::RemoveAllListeners() {
    for (auto& e : events_) e.RemoveAllListeners();
}

bool EventTrigger::HandlesPointerEvent(PointerEventType type) const {
    return events_[static_cast<int>(type)].listenerCount() > 0;
}

void EventTrigger::OnPointerEvent(PointerEventType type, PointerEventData& data) {
    events_[static_cast<int>(type)].Invoke(data);
}

}  // namespace engine::ui
