#include "engine/skeleton/Curve.h"

namespace engine {
namespace {

// One coordinate of the cubic from 0 to 1 with inner control values p1 and p2.
inline float Cubic(float s, float p1, float p2) {
    const float u = 1.f - s;
    return 3.f * u * u * s * p1 + 3.f * u * s * s * p2 + s * s * s;
}

inline float CubicSlope(float s, float p1, float p2) {
    const float u = 1.f - s;
    return 3.f * u * u * p1 + 6.f * u * s * (p2 - p1) + 3.f * s * s * (1.f - p2);
}

}  // namespace

float Curve::Apply(float t) const {
    if (t <= 0.f) return 0.f;
    if (t >= 1.f) return 1.f;
    switch (kind) {
        case Kind::Linear:
            return t;
        case Kind::Stepped:
            return 0.f;
        case Kind::Bezier:
            break;
    }
    // Solve x(s) = t: Newton from s = t, falling back to bisection where the slope is flat.
    float s = t;
    for (int i = 0; i < 6; ++i) {
        const float err = Cubic(s, cx1, cx2) - t;
        if (err > -1e-6f && err < 1e-6f) return Cubic(s, cy1, cy2);
        const float slope = CubicSlope(s, cx1, cx2);
        if (slope < 1e-4f) break;
        s -= err / slope;
        if (s < 0.f || s > 1.f) break;
    }
    float lo = 0.f, hi = 1.f;
    s = t;
    for (int i = 0; i < 24; ++i) {
        const float x = Cubic(s, cx1, cx2);
        if (x < t)
            lo = s;
        else
            hi = s;
        s = 0.5f * (lo + hi);
    }
    return Cubic(s, cy1, cy2);
}

}  // namespace engine
