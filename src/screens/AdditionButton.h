#pragma once
#include <cstdint>

#include "app/BaseController.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"

namespace engine::ui {
class EventTrigger;
}

// The press feedback of a button: the click sound, a slight shrink while pressed and, by type,
// a ring that grows out of it. Its wiring is made when the object is created, from EffectType.
class AdditionButton : public BaseController {
  public:
    enum class EFFECT_TYPE : uint8_t {
        NORMAL = 0,     // click sound, shrink while pressed
        CIRCLE = 1,     // as NORMAL, plus the circular ring
        RECTANGLE = 2,  // as NORMAL, plus the rectangular ring
        NOEFF = 3,      // click sound on a completed click only; no shrink, no ring
    };

    // The pointer-event dispatcher it adds to its own object (all types but NOEFF).
    engine::Ref<engine::ui::EventTrigger> trigger;
    EFFECT_TYPE EffectType = EFFECT_TYPE::NORMAL;

    static constexpr float PRESSED_SCALE = 0.95f;
    static constexpr float SCALE_TIME = 0.2f;

    void EffectOnDown();
    void EffectOnExit();

  protected:
    void Awake() override;

  private:
    static void PlayClick();
    void ScaleTo(float scale);

    engine::Tween _scaleTween;
};
