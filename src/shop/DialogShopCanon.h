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

    using Popup::Show;
    // Opens the shop focused on cannon `id`.
    void Show(int id) {
        (void)id;
        Show();
    }

protected:
    void Start() override;
};
