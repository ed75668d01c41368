#include "engine/ui/Button.h"

namespace engine::ui {

void Button::Press() {
    if (IsInteractable()) onClick.Invoke();
}

bool Button::HandlesPointerEvent(PointerEventType type) const {
    return type == PointerEventType::PointerDown || type == PointerEventType::PointerUp ||
           type == PointerEventType::PointerClick;
}

void Button::OnPointerEvent(PointerEventType type, PointerEventData&) {
    switch (type) {
        case PointerEventType::PointerDown:
            if (!IsInteractable()) return;
            SetPressed(true);
            onPointerDown.Invoke();
            return;
        case PointerEventType::PointerUp:
            if (!isPressed()) return;
            SetPressed(false);
            onPointerUp.Invoke();
            return;
        case PointerEventType::PointerClick:
            Press();
            return;
        default:
            return;
    }
}

}  // namespace engine::ui
