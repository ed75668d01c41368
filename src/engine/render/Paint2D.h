#pragma once
#include <array>
#include <initializer_list>

#include "engine/math/Color.h"
#include "engine/math/Vec2.h"

namespace engine {

struct GradientStop {
    float offset = 0.f;  // 0..1 along the gradient
    Color color;
};

// What a filled shape is painted with: a flat colour or a gradient in the canvas' user
// space (transformed with the shape, so a gradient follows a rotated or scaled part).
struct Paint2D {
    enum class Kind { Solid, Linear, Radial };
    static constexpr int kMaxStops = 8;

    Kind kind = Kind::Solid;
    Color color;         // Solid
    Vec2 p0, p1;         // Linear: from p0 (offset 0) to p1 (offset 1); Radial: centre p0
    float radius = 1.f;  // Radial: offset 1 at this distance from p0
    float scaleY = 1.f;  // Radial: ellipse squash (distance measured with y / scaleY)
    std::array<GradientStop, kMaxStops> stops{};
    int stopCount = 0;

    Paint2D() = default;
    Paint2D(Color c) : color(c) {}  // NOLINT: a colour is a paint

    static Paint2D Solid(Color c) { return Paint2D(c); }
    static Paint2D Linear(Vec2 from, Vec2 to, std::initializer_list<GradientStop> s) {
        Paint2D p;
        p.kind = Kind::Linear;
        p.p0 = from;
        p.p1 = to;
        p.SetStops(s);
        return p;
    }
    // Two-colour vertical gradient from y0 to y1.
    static Paint2D Vertical(float y0, Color top, float y1, Color bottom) {
        return Linear({0.f, y0}, {0.f, y1}, {{0.f, top}, {1.f, bottom}});
    }
    static Paint2D Radial(Vec2 center, float r, std::initializer_list<GradientStop> s,
                          float squashY = 1.f) {
        Paint2D p;
        p.kind = Kind::Radial;
        p.p0 = center;
        p.radius = r;
        p.scaleY = squashY;
        p.SetStops(s);
        return p;
    }
    void SetStops(std::initializer_list<GradientStop> s) {
        stopCount = 0;
        for (const GradientStop& g : s) {
            if (stopCount == kMaxStops) break;
            stops[static_cast<size_t>(stopCount++)] = g;
        }
    }
    // Colour at gradient offset t (clamped), interpolating straight colours.
    Color At(float t) const {
        if (kind == Kind::Solid || stopCount == 0) return color;
        if (t <= stops[0].offset) return stops[0].color;
        for (int i = 1; i < stopCount; ++i) {
            const GradientStop& b = stops[static_cast<size_t>(i)];
            if (t <= b.offset) {
                const GradientStop& a = stops[static_cast<size_t>(i - 1)];
                const float span = b.offset - a.offset;
                return Mix(a.color, b.color, span > 0.f ? (t - a.offset) / span : 1.f);
            }
        }
        return stops[static_cast<size_t>(stopCount - 1)].color;
    }
    // Interpolates with premultiplied alpha, so fading to a clear stop keeps the hue
    // instead of darkening towards the clear stop's colour.
    static Color Mix(const Color& x, const Color& y, float t) {
        const float a = x.a + (y.a - x.a) * t;
        if (a <= 0.f) return Color::Lerp(x, y, t).WithAlpha(0.f);
        const float wx = x.a * (1.f - t) / a, wy = y.a * t / a;
        return {x.r * wx + y.r * wy, x.g * wx + y.g * wy, x.b * wx + y.b * wy, a};
    }
};

}  // namespace engine
