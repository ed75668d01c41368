#pragma once
#include "dialogs/Popup.h"
#include "engine/core/Object.h"

namespace engine::ui {
class Button;
}

// The cannon shop. For now its panel only says the shop is on its way, and closes.
class DialogShopCanon : public Popup {
public:
    // Set in the template.
    engine::Ref<engine::ui::Button> ButtonBack;

protected:
    void Start() override;
};
