#pragma once
#include "app/BaseController.h"
#include "engine/core/Object.h"

namespace engine::ui {
class Image;
}

// The ring that grows out of a pressed button and fades; it destroys its own object when done.
class EffectButton : public BaseController {
  public:
    // Its own picture, taken from its object when it is created.
    engine::Ref<engine::ui::Image> Image;

    // Plays the ring around `parent` (around its own picture when `parent` is absent): from the
    // parent's size + 10 to + 80 over 0.5 s, fading in over 0.1 s and out over 0.4 s.
    void StartEff(engine::ui::Image* parent);

    static constexpr float START_GROW = 10.f;
    static constexpr float EXTRA_GROW = 70.f;
    static constexpr float DURATION = 0.5f;
    static constexpr float FADE_IN = 0.1f;
    static constexpr float FADE_OUT = 0.4f;

  protected:
    void Awake() override;
};
