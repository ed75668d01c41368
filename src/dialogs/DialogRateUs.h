#pragma once
#include "dialogs/Popup.h"
#include "engine/core/Object.h"

namespace engine::ui {
class Button;
}

// The rating prompt, offered once per record after the seventh level: one to four stars or
// closing just end it; five stars also open the game's store page.
class DialogRateUs : public Popup {
  public:
    // Set in the template.
    engine::Ref<engine::ui::Button> Button14Stars;
    engine::Ref<engine::ui::Button> ButtonClose;
    engine::Ref<engine::ui::Button> Button5Stars;

    void Rate14Stars();
    void Close();
    void Rate5Stars();
    void OnBackPressed() override { Close(); }

  protected:
    void Start() override;
};
