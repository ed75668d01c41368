#pragma once
#include "app/BaseController.h"
#include "engine/core/Object.h"

namespace engine::ui {
class Button;
class Image;
}  // namespace engine::ui

// Governs a button that shows a rewarded video: while no video is ready the button is disabled
// and a spinner turns in place of its video icon.
class AdButton : public BaseController {
  public:
    static constexpr float kTurnSeconds = 2.f;  // one full turn of the spinner, clockwise

    // Adds the governor to `button`, with a spinner over its child "Icon".
    static AdButton* Attach(engine::ui::Button* button);

    engine::Ref<engine::ui::Button> Button;
    engine::Ref<engine::ui::Image> Load;
    engine::Ref<engine::ui::Image> Icon;

  public:
    // Engine callbacks.
    void Update() override;

  private:
    float _angle = 0.f;
};
