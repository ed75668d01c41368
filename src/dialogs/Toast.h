#pragma once
#include <string_view>

#include "dialogs/Popup.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine::ui {
class Text;
}

// A line of text that opens like every dialog, stays fully visible for half a second and closes
// itself.
class Toast : public Popup {
  public:
    engine::Ref<engine::ui::Text> Text;

    using Popup::Show;
    virtual void Show(std::string_view text);
    void OnShowComplete() override;

    static constexpr float kTimeShown = 0.5f;

  private:
    engine::Routine HideLater();
};
