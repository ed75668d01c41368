#include "engine/math/Trig.h"

#include <cmath>
#include <limits>

namespace engine {
namespace {

// pi/2 in two parts: the first has 33 significant bits, so k * kHalfPiHigh is exact for
// |k| < 2^20.
constexpr double kHalfPiHigh = 1.57079632673412561417e+00;
constexpr double kHalfPiLow = 6.07710050650619224932e-11;
constexpr double kTwoOverPi = 6.36619772367581382433e-01;
constexpr double kQuarterPi = 7.85398163397448278999e-01;
constexpr double kHalfPi = 1.57079632679489655800e+00;
constexpr double kPi = 3.14159265358979311600e+00;

// Taylor series on |r| <= pi/4: the first left-out term is below 5e-17.
double SinPoly(double r) {
    const double z = r * r;
    double p = 1.0 / 1307674368000.0;  // 1/15!
    p = p * -z + 1.0 / 6227020800.0;   // 1/13!
    p = p * -z + 1.0 / 39916800.0;     // 1/11!
    p = p * -z + 1.0 / 362880.0;       // 1/9!
    p = p * -z + 1.0 / 5040.0;         // 1/7!
    p = p * -z + 1.0 / 120.0;          // 1/5!
    p = p * -z + 1.0 / 6.0;            // 1/3!
    return r - r * z * p;
}

double CosPoly(double r) {
    const double z = r * r;
    double p = 1.0 / 20922789888000.0;  // 1/16!
    p = p * -z + 1.0 / 87178291200.0;   // 1/14!
    p = p * -z + 1.0 / 479001600.0;     // 1/12!
    p = p * -z + 1.0 / 3628800.0;       // 1/10!
    p = p * -z + 1.0 / 40320.0;         // 1/8!
    p = p * -z + 1.0 / 720.0;           // 1/6!
    p = p * -z + 1.0 / 24.0;            // 1/4!
    p = p * -z + 1.0 / 2.0;             // 1/2!
    return 1.0 - z * p;
}

// x = k * pi/2 + r with |r| <= pi/4 (a little more for huge x); returns k mod 4.
int Reduce(float x, double& r) {
    const double d = x;
    const double k = std::floor(d * kTwoOverPi + 0.5);
    r = (d - k * kHalfPiHigh) - k * kHalfPiLow;
    return static_cast<int>(k - 4.0 * std::floor(k * 0.25));
}

// The arc tangent of 0 <= t <= 1.
double AtanUnit(double t) {
    // Above tan(pi/8): atan t = pi/4 + atan((t - 1) / (t + 1)).
    double base = 0.0;
    if (t > 0.41421356237309503) {
        base = kQuarterPi;
        t = (t - 1.0) / (t + 1.0);
    }
    // atan u = 2 atan(u / (1 + sqrt(1 + u^2))) brings |u| below 0.2 (sqrt is exactly rounded
    // everywhere); the series then needs terms up to u^23.
    const double u = t / (1.0 + std::sqrt(1.0 + t * t));
    const double z = u * u;
    double p = 1.0 / 23.0;
    for (int n = 21; n >= 1; n -= 2) p = p * -z + 1.0 / n;
    return base + 2.0 * (u * p);
}

}  // namespace

void Trig::SinCos(float x, float& sine, float& cosine) {
    if (!std::isfinite(x)) {
        sine = cosine = std::numeric_limits<float>::quiet_NaN();
        return;
    }
    if (x == 0.f) {  // keeps the sign of -0
        sine = x;
        cosine = 1.f;
        return;
    }
    double r = 0.0;
    const int quadrant = Reduce(x, r);
    const double s = SinPoly(r), c = CosPoly(r);
    switch (quadrant) {
        case 0:
            sine = static_cast<float>(s);
            cosine = static_cast<float>(c);
            break;
        case 1:
            sine = static_cast<float>(c);
            cosine = static_cast<float>(-s);
            break;
        case 2:
            sine = static_cast<float>(-s);
            cosine = static_cast<float>(-c);
            break;
        default:
            sine = static_cast<float>(-c);
            cosine = static_cast<float>(s);
            break;
    }
}

namespace {

// One of the two after the reduction: sine or cosine of k * pi/2 + r.
float SinOrCos(float x, bool cosine) {
    if (!std::isfinite(x)) return std::numeric_limits<float>::quiet_NaN();
    if (x == 0.f) return cosine ? 1.f : x;  // keeps the sign of -0
    double r = 0.0;
    const int quadrant = (Reduce(x, r) + (cosine ? 1 : 0)) & 3;
    switch (quadrant) {
        case 0:
            return static_cast<float>(SinPoly(r));
        case 1:
            return static_cast<float>(CosPoly(r));
        case 2:
            return static_cast<float>(-SinPoly(r));
        default:
            return static_cast<float>(-CosPoly(r));
    }
}

}  // namespace

float Trig::Sin(float x) { return SinOrCos(x, false); }

float Trig::Cos(float x) { return SinOrCos(x, true); }

float Trig::Atan2(float y, float x) {
    if (std::isnan(x) || std::isnan(y)) return std::numeric_limits<float>::quiet_NaN();
    const double ax = std::fabs(static_cast<double>(x)), ay = std::fabs(static_cast<double>(y));
    double a;
    if (ay == 0.0)
        a = 0.0;
    else if (ax == ay)  // also both infinite
        a = kQuarterPi;
    else if (ay > ax)
        a = std::isinf(ay) ? kHalfPi : kHalfPi - AtanUnit(ax / ay);
    else
        a = std::isinf(ax) ? 0.0 : AtanUnit(ay / ax);
    if (std::signbit(x)) a = kPi - a;
    return static_cast<float>(std::signbit(y) ? -a : a);
}

float Trig::Asin(float x) {
    if (!(std::fabs(x) <= 1.f)) return std::numeric_limits<float>::quiet_NaN();
    if (x == 0.f) return x;
    const double d = x;
    const double c = std::sqrt((1.0 - d) * (1.0 + d));
    // asin x = atan2(x, sqrt(1 - x^2)), with the ratio kept in double.
    const double ad = std::fabs(d);
    double r = ad >= c ? kHalfPi - AtanUnit(c / ad) : AtanUnit(ad / c);
    return static_cast<float>(d < 0.0 ? -r : r);
}

}  // namespace engine
