#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/math/Vec2.h"

namespace engine::ui {
class Image;
}

// The looping slide-to-shoot hint: the hand and three trailing marks fade in one sweep to the
// left of their laid-out places, slide back to them and fade out; a new cycle every 2.1 s.
class SlideToShoot : public engine::Behaviour {
  public:
    engine::Ref<engine::ui::Image> ImageBar;  // the track; not animated
    engine::Ref<engine::ui::Image> ImageHand;
    // The trailing marks, 1 nearest the hand.
    engine::Ref<engine::ui::Image> ImageSwoosh1;
    engine::Ref<engine::ui::Image> ImageSwoosh2;
    engine::Ref<engine::ui::Image> ImageSwoosh3;

    static constexpr float SWEEP = 300.f;  // layout units
    static constexpr float FADE_IN = 0.1f;
    static constexpr float SLIDE = 1.f;
    static constexpr float FADE_OUT = 0.2f;
    static constexpr float REST = 2.f;  // from the start of the slide to the next cycle
    static constexpr float SWOOSH_ALPHA = 0.8f;

    // One cycle; schedules the next when it ends.
    void SwipeHand();

  protected:
    void Start() override;

  private:
    void ShowAtStart();
    void Slide();

    engine::Vec2 _handPos;
    engine::Vec2 _sw1Pos;
    engine::Vec2 _sw2Pos;
    engine::Vec2 _sw3Pos;
};
