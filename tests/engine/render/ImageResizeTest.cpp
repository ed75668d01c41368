#include <gtest/gtest.h>

#include "engine/render/ImageResize.h"

using namespace engine;

namespace {

constexpr uint32_t Rgba(uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
    return r | (g << 8) | (b << 16) | (a << 24);
}
uint32_t Channel(uint32_t p, int c) { return (p >> (8 * c)) & 255u; }

TEST(ImageResize, ShrinkingAveragesTheCoveredArea) {
    Image checker(4, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            checker.At(x, y) = (x + y) % 2 ? Rgba(255, 255, 255, 255) : Rgba(0, 0, 0, 255);
    const Image one = ResizeImage(checker, 1, 1);
    ASSERT_EQ(one.width, 1);
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(static_cast<int>(Channel(one.At(0, 0), c)), 128, 1);
    EXPECT_EQ(Channel(one.At(0, 0), 3), 255u);

    // A non-integer ratio: 3 columns into 2, each target pixel covers one and a half.
    Image ramp(3, 1);
    ramp.At(0, 0) = Rgba(0, 0, 0, 255);
    ramp.At(1, 0) = Rgba(90, 90, 90, 255);
    ramp.At(2, 0) = Rgba(180, 180, 180, 255);
    const Image two = ResizeImage(ramp, 2, 1);
    EXPECT_NEAR(static_cast<int>(Channel(two.At(0, 0), 0)), 30, 1);   // (0 + 90 / 2) / 1.5
    EXPECT_NEAR(static_cast<int>(Channel(two.At(1, 0), 0)), 150, 1);  // (90 / 2 + 180) / 1.5
}

TEST(ImageResize, TransparentPixelsDoNotDarkenTheEdges) {
    Image half(2, 1);
    half.At(0, 0) = Rgba(255, 40, 0, 255);
    half.At(1, 0) = Rgba(0, 0, 0, 0);
    const uint32_t p = ResizeImage(half, 1, 1).At(0, 0);
    EXPECT_EQ(Channel(p, 0), 255u);
    EXPECT_EQ(Channel(p, 1), 40u);
    EXPECT_NEAR(static_cast<int>(Channel(p, 3)), 128, 1);
}

TEST(ImageResize, GrowingInterpolatesAndKeepsFlatColours) {
    const Image flat = ResizeImage(Image(1, 1, Rgba(10, 200, 30, 255)), 5, 3);
    ASSERT_EQ(flat.width, 5);
    ASSERT_EQ(flat.height, 3);
    for (uint32_t p : flat.pixels) EXPECT_EQ(p, Rgba(10, 200, 30, 255));

    Image edge(2, 1);
    edge.At(0, 0) = Rgba(0, 0, 0, 255);
    edge.At(1, 0) = Rgba(200, 200, 200, 255);
    const Image wide = ResizeImage(edge, 4, 1);
    EXPECT_EQ(Channel(wide.At(0, 0), 0), 0u);  // the outer pixels keep the source's edges
    EXPECT_EQ(Channel(wide.At(3, 0), 0), 200u);
    EXPECT_LT(Channel(wide.At(1, 0), 0), Channel(wide.At(2, 0), 0));
}

TEST(ImageResize, EmptyInputOrSizeGivesAnEmptyImage) {
    EXPECT_TRUE(ResizeImage(Image(), 4, 4).empty());
    EXPECT_TRUE(ResizeImage(Image(2, 2), 0, 4).empty());
    EXPECT_TRUE(ResizeImage(Image(2, 2), 4, -1).empty());
}

}  // namespace
