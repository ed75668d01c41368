#pragma once
#include <algorithm>

#include "engine/math/Vec2.h"

namespace engine {

// An axis-aligned rectangle: (x, y) is the corner with the smallest coordinates.
struct Rect {
    float x = 0.f, y = 0.f, width = 0.f, height = 0.f;

    constexpr Rect() = default;
    constexpr Rect(float _x, float _y, float w, float h) : x(_x), y(_y), width(w), height(h) {}
    static constexpr Rect MinMax(Vec2 min, Vec2 max) {
        return {min.x, min.y, max.x - min.x, max.y - min.y};
    }
    constexpr float xMax() const { return x + width; }
    constexpr float yMax() const { return y + height; }
    constexpr Vec2 min() const { return {x, y}; }
    constexpr Vec2 max() const { return {x + width, y + height}; }
    constexpr Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    constexpr Vec2 size() const { return {width, height}; }
    constexpr bool Contains(Vec2 p) const {
        return p.x >= x && p.y >= y && p.x < x + width && p.y < y + height;
    }
    constexpr bool operator==(const Rect&) const = default;
};

// A rectangle of whole pixels.
struct RectInt {
    int x = 0, y = 0, width = 0, height = 0;

    constexpr int xMax() const { return x + width; }
    constexpr int yMax() const { return y + height; }
    constexpr bool empty() const { return width <= 0 || height <= 0; }
    constexpr bool operator==(const RectInt&) const = default;
    // The smallest rectangle holding both (an empty one is ignored).
    constexpr RectInt Union(const RectInt& o) const {
        if (empty()) return o;
        if (o.empty()) return *this;
        const int x0 = std::min(x, o.x), y0 = std::min(y, o.y);
        return {x0, y0, std::max(xMax(), o.xMax()) - x0, std::max(yMax(), o.yMax()) - y0};
    }
    constexpr RectInt Intersect(const RectInt& o) const {
        const int x0 = std::max(x, o.x), y0 = std::max(y, o.y);
        const int x1 = std::min(xMax(), o.xMax()), y1 = std::min(yMax(), o.yMax());
        if (x1 <= x0 || y1 <= y0) return {x0, y0, 0, 0};
        return {x0, y0, x1 - x0, y1 - y0};
    }
};

struct SizeInt {
    int width = 0, height = 0;
    constexpr bool operator==(const SizeInt&) const = default;
};

}  // namespace engine
