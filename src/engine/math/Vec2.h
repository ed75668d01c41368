/*
 * Small float vector arithmetic, kept by value with no shared state. Binary operators return new
 * vectors, compound ones change the left side in place, and Distance and Lerp build on them.
 * Rotation takes its sine and cosine from Trig rather than the C library, so replays turn alike
 * everywhere.
 */
#pragma once
#include <cmath>

#include "engine/math/Trig.h"

namespace engine {

struct Vec2 {
    float x = 0.f;
    float y = 0.f;

    constexpr Vec2() = default;
    constexpr Vec2(float _x, float _y) : x(_x), y(_y) {}

    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    // There is no zero check: dividing by 0 gives infinities or NaN.
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vec2& operator+=(Vec2 o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    constexpr Vec2& operator-=(Vec2 o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    constexpr Vec2& operator*=(float s) {
        x *= s;
        y *= s;
        return *this;
    }
    // Exact comparison without tolerance; a NaN component makes even a vector unequal to itself.
    constexpr bool operator==(const Vec2&) const = default;

    float Length() const { return std::sqrt(x * x + y * y); }
    constexpr float SqrLength() const { return x * x + y * y; }
    static constexpr float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
    static float Distance(Vec2 a, Vec2 b) { return (a - b).Length(); }
    // t is not clamped: from (0, 0) to (10, 4), 1.5 gives (15, 6).
    static constexpr Vec2 Lerp(Vec2 a, Vec2 b, float t) { return a + (b - a) * t; }
    // Rotates counter-clockwise by the given angle in degrees.
    Vec2 Rotated(float degrees) const {
        // Trig takes radians, so 90 becomes about 1.5708 and (1, 0) turns to roughly (0, 1).
        const float r = degrees * 0.017453292519943295f;
        return RotatedBy(engine::Trig::Cos(r), engine::Trig::Sin(r));
    }
    // The same turn with its cosine and sine already known.
    constexpr Vec2 RotatedBy(float c, float s) const { return {x * c - y * s, x * s + y * c}; }
};

constexpr Vec2 operator*(float s, Vec2 v) { return v * s; }

}  // namespace engine
