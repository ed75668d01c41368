#pragma once
#include "dialogs/Popup.h"
#include "engine/core/Object.h"

namespace engine::ui {
class Button;
}

// The four daily missions and their chests. For now its panel only says they are on their way, and closes.
class DialogDailyMission : public Popup {
public:
    // Set in the template.
    engine::Ref<engine::ui::Button> ButtonClose;

protected:
    void Start() override;
};
