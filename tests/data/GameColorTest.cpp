#include <gtest/gtest.h>

#include "data/GameColor.h"

TEST(GameColor, PaletteHoldsTheTenColoursInOrder) {
    ASSERT_EQ(GameColor::GAME_COLOR.size(), 10u);
    EXPECT_EQ(GameColor::GAME_COLOR[0], GameColor::C1);
    EXPECT_EQ(GameColor::GAME_COLOR[9], GameColor::C10);
    EXPECT_EQ(GameColor::C1.ToRGBA8(), 0xFF09E187u);   // #87E109, opaque
    EXPECT_EQ(GameColor::C10.ToRGBA8(), 0xFF3F43FFu);  // #FF433F
    for (const engine::Color& c : GameColor::GAME_COLOR) EXPECT_EQ(c.a, 1.f);
}

TEST(GameColor, BallColourBandsIncludeTheirUpperBound) {
    struct Case {
        float hp;
        int index;
    };
    const Case cases[] = {{0, 0},      {5, 0},   {5.5f, 1}, {10, 1},  {10.5f, 2},
                          {20, 2},     {40, 3},  {80, 4},   {160, 5}, {320, 6},
                          {320.5f, 7}, {640, 7}, {641, 8},  {1e9f, 8}};
    for (const Case& c : cases) {
        EXPECT_EQ(GameColor::BallColorIndex(c.hp), c.index) << c.hp;
    }
    EXPECT_EQ(GameColor::BallColor(5), GameColor::C1);
    EXPECT_EQ(GameColor::BallColor(5.5f), GameColor::C2);
    EXPECT_EQ(GameColor::BallColor(640), GameColor::C8);
    EXPECT_EQ(GameColor::BallColor(641), GameColor::C9);
}
