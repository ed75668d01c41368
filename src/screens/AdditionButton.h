#pragma once
#include <cstdint>

#include "app/BaseController.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"

namespace engine::ui {
class EventTrigger;
}

// The press feedback of a button: the click sound, a slight shrink while pressed and, by type,
// a ring that grows out of it. Its wiring follows EffectType: made when the object is created,
// and made again whenever the type is set after that.
class AdditionButton : public BaseController {
  public:
    enum class EFFECT_TYPE : uint8_t {
        NORMAL = 0,     // click sound, shrink while pressed
        CIRCLE = 1,     // as NORMAL, plus the circular ring
        RECTANGLE = 2,  // as NORMAL, plus the rectangular ring
        NOEFF = 3,      // click sound on a completed click only; no shrink, no ring
    };

    // Reads as the type; setting it rewires the button at once when it is already awake, since a
    // layout usually sets the type just after adding the component, when Awake has already run.
    class EffectTypeField {
      public:
        explicit EffectTypeField(AdditionButton& owner) : _owner(owner) {}
        EffectTypeField(const EffectTypeField&) = delete;
        EffectTypeField& operator=(const EffectTypeField&) = delete;
        EffectTypeField& operator=(EFFECT_TYPE type) {
            _value = type;
            _owner.ApplyEffectType();
            return *this;
        }
        operator EFFECT_TYPE() const { return _value; }

      private:
        AdditionButton& _owner;
        EFFECT_TYPE _value = EFFECT_TYPE::NORMAL;
    };

    // The pointer-event dispatcher it adds to its own object (all types but NOEFF).
    engine::Ref<engine::ui::EventTrigger> trigger;
    EffectTypeField EffectType{*this};

    static constexpr float PRESSED_SCALE = 0.95f;
    static constexpr float SCALE_TIME = 0.2f;

    void EffectOnDown();
    void EffectOnExit();

  protected:
    void Awake() override;

  private:
    static void PlayClick();
    void ScaleTo(float scale);
    // Makes the listeners match EffectType (once awake).
    void ApplyEffectType();
    void WireClick();
    void WirePress();
    void Unwire();

    engine::Tween _scaleTween;
    bool _awake = false;
    int _clickListener = -1;  // on the button's onClick, while NOEFF
};
