#pragma once
#include "dialogs/Popup.h"
#include "engine/core/Object.h"

namespace engine::ui {
class Button;
}

// The rating prompt, offered once after the seventh level. For now it only thanks the player and closes.
class DialogRateUs : public Popup {
public:
    // Set in the template.
    engine::Ref<engine::ui::Button> ButtonClose;

protected:
    void Start() override;
};
