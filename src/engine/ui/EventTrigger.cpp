/*
 * Keeps one listener list per event type, indexed by the enum's value. A type with an empty list
 * is declined, so the event system looks further up for a receiver.
 */
#include "engine/ui/EventTrigger.h"

namespace engine::ui {

void EventTrigger::AddListener(PointerEventType type, Callback callback) {
    _events[static_cast<int>(type)].AddListener(std::move(callback));
}

void EventTrigger::RemoveAllListeners() {
    for (auto& e : _events) e.RemoveAllListeners();
}

bool EventTrigger::HandlesPointerEvent(PointerEventType type) const {
    return _events[static_cast<int>(type)].listenerCount() > 0;
}

void EventTrigger::OnPointerEvent(PointerEventType type, PointerEventData& data) {
    _events[static_cast<int>(type)].Invoke(data);
}

}  // namespace engine::ui
