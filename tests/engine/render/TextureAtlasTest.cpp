#include <gtest/gtest.h>

#include "engine/render/Sprites.h"
#include "engine/render/TextureAtlas.h"

using namespace engine;

namespace {

TEST(TextureAtlas, PagesGrowDownwardsAndSpritesKeepTheirPlace) {
    TextureAtlas atlas(512, 2);
    AtlasRegion first = atlas.Add(Image(40, 30, 0xFF0000FFu));
    ASSERT_EQ(atlas.pageCount(), 1);
    const TextureId page = first.texture;
    const int startHeight = Textures::Size(page).height;
    EXPECT_LT(startHeight, 512) << "a new page is only as tall as its first shelves need";
    Sprite* sprite = Sprites::FromRegion(page, first.rect);
    const Vec2 uvBefore = sprite->uvMin;

    AtlasRegion big = atlas.Add(Image(300, 300, 0xFF00FF00u));
    EXPECT_EQ(big.texture, page);
    EXPECT_EQ(Textures::Size(page).height, 512);
    // The first picture's pixels and its sprite's texture coordinates follow the growth.
    EXPECT_EQ(Textures::Pixels(page).At(first.rect.x, first.rect.y), 0xFF0000FFu);
    EXPECT_FLOAT_EQ(sprite->uvMin.y * 512.f, static_cast<float>(first.rect.y));
    EXPECT_FLOAT_EQ(sprite->uvMin.y, uvBefore.y * static_cast<float>(startHeight) / 512.f);

    AtlasRegion other = atlas.Add(Image(300, 300, 0xFFFF0000u));
    EXPECT_NE(other.texture, page) << "a full page makes a new one";
    AtlasRegion huge = atlas.Add(Image(600, 20, 0xFFFFFFFFu));
    EXPECT_EQ(Textures::Size(huge.texture).width, 600)
        << "larger than a page: a texture of its own";
}

TEST(TextureAtlas, EdgesRepeatIntoThePaddingAndClearPixelsTakeNeighbourColours) {
    TextureAtlas atlas(256, 2);
    Image img(3, 1, 0u);
    img.At(0, 0) = 0xFF102030u;  // opaque
    img.At(1, 0) = 0x00000000u;  // clear, next to two opaque pixels
    img.At(2, 0) = 0xFF304050u;
    const AtlasRegion r = atlas.Add(img);
    const Image& page = Textures::Pixels(r.texture);
    EXPECT_EQ(page.At(r.rect.x + 1, r.rect.y), 0x00203040u) << "average colour, still clear";
    EXPECT_EQ(page.At(r.rect.x - 1, r.rect.y), 0xFF102030u) << "left edge repeated";
    EXPECT_EQ(page.At(r.rect.x + 3, r.rect.y - 1), 0xFF304050u) << "corner repeated";
}

TEST(TextureAtlas, ReleasedSlotsAreReusedForTheirSizeClass) {
    TextureAtlas atlas(256, 2);
    AtlasRegion a, b, c;
    ASSERT_TRUE(atlas.AllocateSlot(50, 20, a));
    atlas.ReleaseSlot(a);
    ASSERT_TRUE(atlas.AllocateSlot(60, 17, b));
    EXPECT_EQ(b.rect, a.rect) << "50×20 and 60×17 round to the same class";
    ASSERT_TRUE(atlas.AllocateSlot(60, 17, c));
    EXPECT_NE(c.rect, b.rect);
}

}  // namespace
