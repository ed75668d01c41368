#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>

#include "engine/math/Trig.h"

using engine::Trig;

namespace {

uint32_t Bits(float v) {
    uint32_t u;
    std::memcpy(&u, &v, sizeof u);
    return u;
}

// Distance in representable floats (both finite, same sign or zero).
int64_t Ulps(float a, float b) {
    auto ordered = [](float v) {
        const int64_t u = Bits(v);
        return (u & 0x80000000) ? -(u & 0x7fffffff) : u;
    };
    return std::llabs(ordered(a) - ordered(b));
}

}  // namespace

// Within a float's step of the true value (the double library functions stand in for it)
// over the angles play uses and well beyond.
TEST(Trig, FollowsTheTrueValuesToTheLastBit) {
    int64_t worst = 0;
    for (int i = -200000; i <= 200000; ++i) {
        const float x = static_cast<float>(i) * 0.00731f;  // -1462 to 1462 radians
        float s, c;
        Trig::SinCos(x, s, c);
        worst = std::max(worst, Ulps(s, static_cast<float>(std::sin(static_cast<double>(x)))));
        worst = std::max(worst, Ulps(c, static_cast<float>(std::cos(static_cast<double>(x)))));
        EXPECT_EQ(Bits(s), Bits(Trig::Sin(x)));
        EXPECT_EQ(Bits(c), Bits(Trig::Cos(x)));
        const float y = static_cast<float>(i % 977) * 0.37f - 180.f;
        worst = std::max(
            worst, Ulps(Trig::Atan2(y, x), static_cast<float>(std::atan2(static_cast<double>(y),
                                                                         static_cast<double>(x)))));
        const float u = static_cast<float>(i) / 200000.f;
        worst = std::max(
            worst, Ulps(Trig::Asin(u), static_cast<float>(std::asin(static_cast<double>(u)))));
        if (worst > 1) FAIL() << "at x " << x << " y " << y << " u " << u;
    }
    EXPECT_LE(worst, 1);
}

TEST(Trig, EdgesAsTheTrueValuesRounded) {
    const float inf = INFINITY;
    EXPECT_EQ(Bits(Trig::Sin(-0.f)), Bits(-0.f));
    EXPECT_EQ(Trig::Cos(-0.f), 1.f);
    EXPECT_TRUE(std::isnan(Trig::Sin(inf)));
    EXPECT_TRUE(std::isnan(Trig::Cos(-inf)));
    EXPECT_TRUE(std::isnan(Trig::Sin(NAN)));
    EXPECT_TRUE(std::isnan(Trig::Asin(1.5f)));
    EXPECT_EQ(Trig::Asin(1.f), static_cast<float>(M_PI / 2));
    EXPECT_EQ(Trig::Asin(-1.f), -static_cast<float>(M_PI / 2));
    struct Case {
        float y, x;
    };
    const Case cases[] = {{0.f, 0.f},  {-0.f, 0.f}, {0.f, -0.f}, {-0.f, -0.f}, {1.f, 0.f},
                          {-1.f, 0.f}, {0.f, -1.f}, {inf, inf},  {-inf, inf},  {inf, -inf},
                          {1.f, inf},  {1.f, -inf}, {inf, 1.f},  {3.f, -3.f},  {-2.f, -5.f}};
    // Against the double function rounded once: the float ones differ here (musl's atan2f
    // gives pi/2 a bit below the nearest float for atan2(inf, 1)).
    for (const Case& c : cases)
        EXPECT_EQ(Bits(Trig::Atan2(c.y, c.x)),
                  Bits(static_cast<float>(
                      std::atan2(static_cast<double>(c.y), static_cast<double>(c.x)))))
            << "atan2(" << c.y << ", " << c.x << ")";
    EXPECT_TRUE(std::isnan(Trig::Atan2(NAN, 1.f)));
}
