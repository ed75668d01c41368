#pragma once
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine::ui {

// A clickable widget: a click is a press and a release on the button with no drag in between.
// While the button is not interactable nothing is sent, but it still takes the pointer (a press
// on it does not reach what lies behind).
class Button : public Selectable {
  public:
    UIEvent<> onClick;
    UIEvent<> onPointerDown;
    UIEvent<> onPointerUp;  // after a down that was sent, wherever the pointer is released

    // A click from code (bots, tests): runs onClick when interactable.
    void Press();

    bool HandlesPointerEvent(PointerEventType type) const override;
    void OnPointerEvent(PointerEventType type, PointerEventData& data) override;
};

}  // namespace engine::ui
