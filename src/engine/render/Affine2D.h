#pragma once
#include <cmath>

#include "engine/math/Trig.h"
#include "engine/math/Vec2.h"

namespace engine {

class Transform;

// A 2D affine map: p' = (a·x + c·y + tx, b·x + d·y + ty). Composes a scene object's
// translation, rotation and scale, and the views from world or reference space to pixels.
struct Affine2D {
    float a = 1.f, b = 0.f, c = 0.f, d = 1.f, tx = 0.f, ty = 0.f;

    static constexpr Affine2D Identity() { return {}; }
    static constexpr Affine2D Translation(Vec2 t) { return {1.f, 0.f, 0.f, 1.f, t.x, t.y}; }
    static constexpr Affine2D Scale(Vec2 s) { return {s.x, 0.f, 0.f, s.y, 0.f, 0.f}; }
    // Translation · rotation (degrees, counter-clockwise) · scale.
    static Affine2D TRS(Vec2 position, float degrees, Vec2 scale) {
        const float r = degrees * 0.017453292519943295f;
        const float cs = engine::Trig::Cos(r), sn = engine::Trig::Sin(r);
        return {cs * scale.x, sn * scale.x, -sn * scale.y, cs * scale.y, position.x, position.y};
    }
    // The world placement of a scene object (its lossy scale: no shear from rotated parents).
    static Affine2D FromTransform(const Transform& t);

    constexpr Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    constexpr Vec2 ApplyVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    // this ∘ o: applies o first.
    constexpr Affine2D operator*(const Affine2D& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
                b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    Affine2D Inverse() const {
        const float det = a * d - b * c;
        if (det == 0.f) return {};
        const float inv = 1.f / det;
        const float ia = d * inv, ib = -b * inv, ic = -c * inv, id = a * inv;
        return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
    }
    // Length of the image of a unit vertical vector: how much the map scales heights.
    float VerticalScale() const { return std::sqrt(c * c + d * d); }
};

}  // namespace engine
