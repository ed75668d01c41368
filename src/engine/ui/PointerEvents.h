#pragma once
#include <cstdint>

#include "engine/math/Vec2.h"

namespace engine {
class GameObject;
}

namespace engine::ui {

enum class PointerEventType : uint8_t {
    PointerDown,
    PointerUp,     // to the object that received the down, wherever the pointer is released
    PointerClick,  // down and up on the same object, with no drag in between
    InitializePotentialDrag,  // at the down, to the object that would be dragged
    BeginDrag,
    Drag,
    EndDrag,
};

// One pointer's state as the event system sees it. Positions are canvas units (the overlay's
// reference resolution, origin bottom-left, y up).
struct PointerEventData {
    int pointerId = 0;
    Vec2 position;
    Vec2 delta;  // since the previous event of this pointer
    Vec2 pressPosition;
    GameObject* pointerCurrentRaycast = nullptr;  // topmost raycast target under the pointer
    GameObject* pointerPressRaycast = nullptr;    // ... when it went down
    GameObject* pointerPress = nullptr;           // receiver of the down (and of the up)
    GameObject* pointerDrag = nullptr;            // receiver of the drag events
    bool dragging = false;
    bool eligibleForClick = false;
};

// Implemented by UI behaviours that take pointer events. Events go to the first object, from the
// raycast target up through its parents, that has an enabled component handling that type; every
// such component on that object receives it.
class PointerHandler {
  public:
    virtual ~PointerHandler() = default;
    virtual bool HandlesPointerEvent(PointerEventType type) const = 0;
    virtual void OnPointerEvent(PointerEventType type, PointerEventData& data) = 0;
};

}  // namespace engine::ui
