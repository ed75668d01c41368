#pragma once
#include <cstdint>

namespace engine {

// How a key moves towards the next one: straight, held until the next key, or along a
// cubic Bézier timing curve from (0, 0) to (1, 1) through two control points (the CSS
// "cubic-bezier" form: x is time, y is progress).
struct Curve {
    enum class Kind : uint8_t { Linear, Stepped, Bezier };

    Kind kind = Kind::Linear;
    float cx1 = 0.f, cy1 = 0.f, cx2 = 1.f, cy2 = 1.f;

    static constexpr Curve Linear() { return {}; }
    static constexpr Curve Stepped() { return {Kind::Stepped, 0.f, 0.f, 1.f, 1.f}; }
    // Control x values are clamped to 0..1 so that time stays monotonic.
    static constexpr Curve Bezier(float x1, float y1, float x2, float y2) {
        return {Kind::Bezier, Clamp01(x1), y1, Clamp01(x2), y2};
    }
    static constexpr Curve EaseIn() { return Bezier(0.42f, 0.f, 1.f, 1.f); }
    static constexpr Curve EaseOut() { return Bezier(0.f, 0.f, 0.58f, 1.f); }
    static constexpr Curve EaseInOut() { return Bezier(0.42f, 0.f, 0.58f, 1.f); }

    // Progress (usually 0..1, a Bézier may overshoot) at time fraction `t` in 0..1.
    float Apply(float t) const;

  private:
    static constexpr float Clamp01(float v) { return v < 0.f ? 0.f : (v > 1.f ? 1.f : v); }
};

}  // namespace engine
