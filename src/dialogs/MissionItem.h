#pragma once
#include "app/BaseController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace engine::ui {
class Button;
class Slider;
class Text;
}  // namespace engine::ui

// One row of the daily missions: the counter against its target on a progress bar, or "done"
// once reached, and the button that collects the row's reward (enabled while its canvas group
// is fully opaque).
class MissionItem : public BaseController {
  public:
    // Set in the template.
    engine::Ref<engine::ui::Button> ButtonCollect;
    engine::Ref<engine::ui::Text> TextValue;
    engine::Ref<engine::ui::Slider> Slider;
    engine::Ref<engine::GameObject> Complete;
    engine::Ref<engine::GameObject> GoDone;
    int NeedValue = 1;

    // Shows `value` against the target; `isDone`: the reward was collected (no button).
    void SetValue(int value, bool isDone);
    // The collect button is there and fully opaque.
    bool CollectEnabled() const;
};
