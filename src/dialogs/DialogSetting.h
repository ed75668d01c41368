#pragma once
#include "dialogs/Popup.h"
#include "engine/core/Object.h"

namespace engine::ui {
class Button;
}

// The settings (vibration, music, sound). For now its panel only says the switches are on their way, and closes.
class DialogSetting : public Popup {
public:
    // Set in the template.
    engine::Ref<engine::ui::Button> ButtonClose;

protected:
    void Start() override;
};
