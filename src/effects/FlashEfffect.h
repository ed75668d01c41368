#pragma once
#include "engine/core/Behaviour.h"

namespace engine::ui {
class Image;
}

// A shine that sweeps across an image from right to left, again and again, while it exists.
class FlashEfffect : public engine::Behaviour {
  public:
    engine::ui::Image* Image = nullptr;  // the area the shine crosses
    engine::ui::Image* Flash = nullptr;  // the shine
    float time = 1.5f;                   // seconds per sweep
    float timeDelay = 1.5f;              // seconds before each sweep

    void Start() override;

  private:
    void Sweep();
};
