#pragma once
#include "engine/core/Behaviour.h"
#include "engine/tween/Tween.h"

// The answer of a button that cannot act (an upgrade the coins do not cover): a short sideways
// shake and a soft "no". Repeated taps restart the shake from the button's rest place.
class RefuseShake : public engine::Behaviour {
  public:
    static constexpr float kDuration = 0.35f;
    static constexpr float kStrength = 14.f;  // layout units

    // Shakes `button`'s object (adding this component to it the first time).
    static void Refuse(engine::Behaviour* button);
    void Play();
    bool IsShaking() const { return _shake.IsActive(); }

  private:
    engine::Tween _shake;
};
