#pragma once
#include <cmath>

#include "engine/math/FloatBits.h"
#include "engine/math/Trig.h"
#include "engine/math/Vec2.h"

namespace engine {

// The cosine and sine of the last angle a rotation was asked for. Transforms turn points by
// the same few angles thousands of times a frame; the trigonometry is done again only when
// the angle's bits change, so every result is the one Vec2::Rotated gives.
class RotationCache {
  public:
    Vec2 Rotate(Vec2 v, float degrees) const {
        if (!SameBits(degrees, _degrees)) {
            const float r = degrees * 0.017453292519943295f;
            _degrees = degrees;
            _cos = engine::Trig::Cos(r);
            _sin = engine::Trig::Sin(r);
        }
        return v.RotatedBy(_cos, _sin);
    }

  private:
    // Starts at the exact cosine and sine of +0.
    mutable float _degrees = 0.f;
    mutable float _cos = 1.f;
    mutable float _sin = 0.f;
};

}  // namespace engine
