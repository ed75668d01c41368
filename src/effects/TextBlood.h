#pragma once
#include "engine/core/Behaviour.h"
#include "engine/math/Vec2.h"

namespace engine {
class TextMesh;
}

// A boss's damage number: rises quickly from the hit area and is gone.
class TextBlood : public engine::Behaviour {
  public:
    engine::TextMesh* TextMesh = nullptr;  // set in the template
    engine::TextMesh* Shadow = nullptr;    // optional: the same number, dark, just behind

    // `scale` is the boss's local x scale.
    void Awake() override;
    void StartEffect(int value, engine::Vec2 position, float scale);

  private:
    engine::Vec2 _baseScale{1.f, 1.f};  // the template's, before the boss's scale
};
