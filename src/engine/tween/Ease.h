#pragma once
#include <cstdint>

namespace engine {

// The standard easing curves (Robert Penner's set), mapping normalised time 0..1 to progress.
// Every curve starts at exactly 0 and ends at exactly 1; Back and Elastic overshoot in between.
enum class Ease : uint8_t {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InElastic,
    OutElastic,
    InOutElastic,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
};

namespace Easing {

// Overshoot of the Back curves, and amplitude/period of the Elastic curves (period as a
// fraction of the duration).
inline constexpr float kDefaultOvershoot = 1.70158f;
inline constexpr float kDefaultAmplitude = 1.f;
inline constexpr float kDefaultPeriod = 0.3f;

// `param` is the overshoot for Back curves and the amplitude for Elastic ones; `period` is used
// by Elastic only. Other curves ignore both.
float Evaluate(Ease ease, float t, float param = kDefaultOvershoot, float period = kDefaultPeriod);

}  // namespace Easing
}  // namespace engine
