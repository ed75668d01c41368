#pragma once
#include <functional>

#include "engine/ui/PointerEvents.h"
#include "engine/ui/UIBehaviour.h"
#include "engine/ui/UIEvent.h"

namespace engine::ui {

// A pointer-event dispatcher (Unity's EventTrigger): runs listeners for chosen event types on
// its object, whatever else the object does with them (a button beside it still clicks). It takes
// only the types it has listeners for, so a trigger for presses inside a scroll view leaves the
// drags to the scroll view.
class EventTrigger final : public UIBehaviour, public PointerHandler {
  public:
    using Callback = std::function<void(PointerEventData&)>;

    void AddListener(PointerEventType type, Callback callback);
    void RemoveAllListeners();

    bool HandlesPointerEvent(PointerEventType type) const override;
    void OnPointerEvent(PointerEventType type, PointerEventData& data) override;

  private:
    static constexpr int kTypes = static_cast<int>(PointerEventType::EndDrag) + 1;
    UIEvent<PointerEventData&> _events[kTypes];
};

}  // namespace engine::ui
