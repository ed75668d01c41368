#include "weapons/FieldFinger.h"

#include "engine/platform/Input.h"
#include "engine/ui/EventSystem.h"

using engine::Input;

bool FieldFinger::Held(engine::Vec2& screen) {
    if (!Input::GetMouseButton(0)) {
        _adopted = false;
        return false;
    }
    screen = Input::mousePosition();
    engine::ui::EventSystem* events = engine::ui::EventSystem::Current();
    if (!events) return true;
    const int finger = Input::primaryFingerId();
    if (finger < 0 || !events->PressBeganOnUI(finger)) return true;
    // Began on the UI: only the adopted press counts (the same finger and the same press point).
    if (!_adopted || finger != _adoptedFinger) return false;
    const engine::ui::PointerEventData* data = events->pointerData(finger);
    return data && data->pressPosition == _adoptedPress;
}

void FieldFinger::AdoptPress() {
    _adopted = false;
    if (!Input::GetMouseButton(0)) return;
    engine::ui::EventSystem* events = engine::ui::EventSystem::Current();
    const int finger = Input::primaryFingerId();
    const engine::ui::PointerEventData* data =
        events && finger >= 0 ? events->pointerData(finger) : nullptr;
    if (!data) return;
    _adopted = true;
    _adoptedFinger = finger;
    _adoptedPress = data->pressPosition;
}

void FieldFinger::Reset() {
    _adopted = false;
    _adoptedFinger = -1;
}
