#include "engine/tween/Ease.h"

#include <cmath>

#include "engine/math/Trig.h"

namespace engine::Easing {
namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kHalfPi = kPi * 0.5f;
constexpr float kTwoPi = kPi * 2.f;

float OutBounce(float t) {
    if (t < 1.f / 2.75f) return 7.5625f * t * t;
    if (t < 2.f / 2.75f) {
        t -= 1.5f / 2.75f;
        return 7.5625f * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return 7.5625f * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return 7.5625f * t * t + 0.984375f;
}

// The phase shift that makes an elastic curve of this amplitude pass through its end point.
float ElasticShift(float& amplitude, float period) {
    if (amplitude < 1.f) {
        amplitude = 1.f;
        return period / 4.f;
    }
    return period / kTwoPi * engine::Trig::Asin(1.f / amplitude);
}

}  // namespace

float Evaluate(Ease ease, float t, float param, float period) {
    // Exact end points for every curve, whatever rounding the formulas below would give.
    if (t <= 0.f) return 0.f;
    if (t >= 1.f) return 1.f;
    switch (ease) {
        case Ease::Linear:
            return t;

        case Ease::InSine:
            return 1.f - engine::Trig::Cos(t * kHalfPi);
        case Ease::OutSine:
            return engine::Trig::Sin(t * kHalfPi);
        case Ease::InOutSine:
            return -0.5f * (engine::Trig::Cos(kPi * t) - 1.f);

        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return -t * (t - 2.f);
        case Ease::InOutQuad: {
            if (t < 0.5f) return 2.f * t * t;
            const float u = -2.f * t + 2.f;
            return 1.f - u * u * 0.5f;
        }

        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic: {
            const float u = t - 1.f;
            return u * u * u + 1.f;
        }
        case Ease::InOutCubic: {
            if (t < 0.5f) return 4.f * t * t * t;
            const float u = -2.f * t + 2.f;
            return 1.f - u * u * u * 0.5f;
        }

        case Ease::InQuart:
            return t * t * t * t;
        case Ease::OutQuart: {
            const float u = 1.f - t;
            return 1.f - u * u * u * u;
        }
        case Ease::InOutQuart: {
            if (t < 0.5f) return 8.f * t * t * t * t;
            const float u = -2.f * t + 2.f;
            return 1.f - u * u * u * u * 0.5f;
        }

        case Ease::InQuint:
            return t * t * t * t * t;
        case Ease::OutQuint: {
            const float u = 1.f - t;
            return 1.f - u * u * u * u * u;
        }
        case Ease::InOutQuint: {
            if (t < 0.5f) return 16.f * t * t * t * t * t;
            const float u = -2.f * t + 2.f;
            return 1.f - u * u * u * u * u * 0.5f;
        }

        case Ease::InExpo:
            return std::exp2(10.f * (t - 1.f));
        case Ease::OutExpo:
            return 1.f - std::exp2(-10.f * t);
        case Ease::InOutExpo:
            if (t < 0.5f) return 0.5f * std::exp2(10.f * (2.f * t - 1.f));
            return 0.5f * (2.f - std::exp2(-10.f * (2.f * t - 1.f)));

        case Ease::InCirc:
            return 1.f - std::sqrt(1.f - t * t);
        case Ease::OutCirc: {
            const float u = t - 1.f;
            return std::sqrt(1.f - u * u);
        }
        case Ease::InOutCirc: {
            const float u = 2.f * t;
            if (u < 1.f) return -0.5f * (std::sqrt(1.f - u * u) - 1.f);
            const float v = u - 2.f;
            return 0.5f * (std::sqrt(1.f - v * v) + 1.f);
        }

        case Ease::InElastic: {
            float a = param;
            const float p = period > 0.f ? period : kDefaultPeriod;
            const float s = ElasticShift(a, p);
            const float u = t - 1.f;
            return -(a * std::exp2(10.f * u) * engine::Trig::Sin((u - s) * kTwoPi / p));
        }
        case Ease::OutElastic: {
            float a = param;
            const float p = period > 0.f ? period : kDefaultPeriod;
            const float s = ElasticShift(a, p);
            return a * std::exp2(-10.f * t) * engine::Trig::Sin((t - s) * kTwoPi / p) + 1.f;
        }
        case Ease::InOutElastic: {
            float a = param;
            const float p = (period > 0.f ? period : kDefaultPeriod) * 1.5f;
            const float s = ElasticShift(a, p);
            const float u = 2.f * t - 1.f;
            if (u < 0.f)
                return -0.5f * (a * std::exp2(10.f * u) * engine::Trig::Sin((u - s) * kTwoPi / p));
            return a * std::exp2(-10.f * u) * engine::Trig::Sin((u - s) * kTwoPi / p) * 0.5f + 1.f;
        }

        case Ease::InBack:
            return t * t * ((param + 1.f) * t - param);
        case Ease::OutBack: {
            const float u = t - 1.f;
            return u * u * ((param + 1.f) * u + param) + 1.f;
        }
        case Ease::InOutBack: {
            const float s = param * 1.525f;
            const float u = 2.f * t;
            if (u < 1.f) return 0.5f * (u * u * ((s + 1.f) * u - s));
            const float v = u - 2.f;
            return 0.5f * (v * v * ((s + 1.f) * v + s) + 2.f);
        }

        case Ease::InBounce:
            return 1.f - OutBounce(1.f - t);
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::InOutBounce:
            if (t < 0.5f) return (1.f - OutBounce(1.f - 2.f * t)) * 0.5f;
            return OutBounce(2.f * t - 1.f) * 0.5f + 0.5f;
    }
    return t;
}

}  // namespace engine::Easing
