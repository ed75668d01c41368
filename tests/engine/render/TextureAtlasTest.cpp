#include <gtest/gtest.h>

#include "engine/render/Sprites.h"
#include "engine/render/TextureAtlas.h"

using namespace engine;

namespace {

TEST(TextureAtlas, PagesStoreRowsAsTheyFillAndCoordinatesNeverMove) {
    TextureAtlas atlas(1024, 2);
    AtlasRegion first = atlas.Add(Image(40, 30, 0xFF0000FFu));
    ASSERT_EQ(atlas.pageCount(), 1);
    const TextureId page = first.texture;
    EXPECT_EQ(Textures::Size(page), (SizeInt{1024, 1024})) << "a page is square from the start";
    const int storedBefore = Textures::Pixels(page).height;
    EXPECT_LT(storedBefore, 1024) << "a new page stores only the rows its first shelves need";
    Sprite* sprite = Sprites::FromRegion(page, first.rect);
    const Vec2 uvMin = sprite->uvMin, uvMax = sprite->uvMax;
    EXPECT_FLOAT_EQ(uvMin.y * 1024.f, static_cast<float>(first.rect.y));

    AtlasRegion big = atlas.Add(Image(250, 250, 0xFF00FF00u));
    EXPECT_EQ(big.texture, page);
    EXPECT_EQ(Textures::Pixels(page).height, 512) << "more rows stored for the new shelf";
    EXPECT_EQ(Textures::Size(page), (SizeInt{1024, 1024}));
    // Pixels stay where they were, and so do texture coordinates worked out before.
    EXPECT_EQ(Textures::Pixels(page).At(first.rect.x, first.rect.y), 0xFF0000FFu);
    EXPECT_EQ(Textures::Pixels(page).At(big.rect.x, big.rect.yMax() - 1), 0xFF00FF00u);
    EXPECT_EQ(sprite->uvMin, uvMin);
    EXPECT_EQ(sprite->uvMax, uvMax);
    EXPECT_EQ(
        Textures::Uv(page, {static_cast<float>(first.rect.x), static_cast<float>(first.rect.y)}),
        uvMin);

    // Three shelves of four such pictures fill the page; the next one starts another.
    for (int i = 1; i < 12; ++i)
        ASSERT_EQ(atlas.Add(Image(250, 250, 0xFFFF0000u)).texture, page) << i;
    EXPECT_NE(atlas.Add(Image(250, 250, 0xFFFF0000u)).texture, page)
        << "a full page makes a new one";
}

// A picture more than a quarter of a page wide or tall (a background) would take a shelf of
// its own size that smaller pictures cannot share: it gets a texture of its own, just its size.
TEST(TextureAtlas, PicturesOverAQuarterOfAPageGetTexturesOfTheirOwn) {
    TextureAtlas atlas(512, 2);
    const TextureId page = atlas.Add(Image(40, 30, 0xFF0000FFu)).texture;
    for (const SizeInt size : {SizeInt{129, 20}, SizeInt{20, 129}, SizeInt{600, 600}}) {
        const AtlasRegion own = atlas.Add(Image(size.width, size.height, 0xFF00FF00u));
        EXPECT_NE(own.texture, page) << size.width << "x" << size.height;
        EXPECT_EQ(Textures::Size(own.texture), size);
        EXPECT_EQ(own.rect, (RectInt{0, 0, size.width, size.height}));
        EXPECT_EQ(Textures::Pixels(own.texture).At(size.width - 1, size.height - 1), 0xFF00FF00u);
    }
    EXPECT_EQ(atlas.Add(Image(128, 128, 0xFF00FF00u)).texture, page)
        << "a quarter of a page still packs";
    EXPECT_EQ(atlas.pageCount(), 1);

    // A page wider than tall: a quarter of its width or half its height.
    TextureAtlas wide({1024, 256}, 2);
    const TextureId widePage = wide.Add(Image(40, 30, 0xFF0000FFu)).texture;
    EXPECT_EQ(Textures::Size(widePage), (SizeInt{1024, 256}));
    EXPECT_EQ(wide.Add(Image(128, 128, 0xFF00FF00u)).texture, widePage);
    EXPECT_NE(wide.Add(Image(129, 20, 0xFF00FF00u)).texture, widePage);
    EXPECT_NE(wide.Add(Image(20, 129, 0xFF00FF00u)).texture, widePage);
    EXPECT_EQ(wide.pageCount(), 1);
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
