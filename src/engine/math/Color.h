#pragma once
#include <cstdint>

namespace engine {

// Linear RGBA colour with float channels in 0..1.
struct Color {
    float r = 1.f, g = 1.f, b = 1.f, a = 1.f;

    constexpr Color() = default;
    constexpr Color(float _r, float _g, float _b, float _a = 1.f) : r(_r), g(_g), b(_b), a(_a) {}
    static constexpr Color FromBytes(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
        return {r / 255.f, g / 255.f, b / 255.f, a / 255.f};
    }
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }

    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    constexpr Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    constexpr bool operator==(const Color&) const = default;
    static constexpr Color Lerp(const Color& x, const Color& y, float t) {
        return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t,
                x.a + (y.a - x.a) * t};
    }
    // Packs to 0xAABBGGRR (byte order R, G, B, A in memory on little-endian machines).
    constexpr uint32_t ToRGBA8() const {
        auto c = [](float v) -> uint32_t {
            v = v < 0.f ? 0.f : (v > 1.f ? 1.f : v);
            return static_cast<uint32_t>(v * 255.f + 0.5f);
        };
        return c(r) | (c(g) << 8) | (c(b) << 16) | (c(a) << 24);
    }
};

}  // namespace engine
