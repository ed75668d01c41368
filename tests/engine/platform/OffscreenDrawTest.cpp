// Draw lists through SDL's software renderer, checked pixel by pixel: atlas pages filling up
// while a frame is being built, and big quads that the software renderer cannot take whole.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/platform/OffscreenBackend.h"
#include "engine/platform/SoftwareGeometry.h"
#include "engine/render/DrawList.h"
#include "engine/render/Sprites.h"
#include "engine/render/TextureAtlas.h"

using namespace engine;

namespace {

struct Rgba {
    int r, g, b, a;
};

Rgba At(const Image& img, int x, int y) {
    const uint32_t p = img.At(x, y);
    return {static_cast<int>(p & 0xFF), static_cast<int>((p >> 8) & 0xFF),
            static_cast<int>((p >> 16) & 0xFF), static_cast<int>(p >> 24)};
}

constexpr uint32_t Pack(int r, int g, int b, int a = 255) {
    return static_cast<uint32_t>(r) | (static_cast<uint32_t>(g) << 8) |
           (static_cast<uint32_t>(b) << 16) | (static_cast<uint32_t>(a) << 24);
}

// A draw list in y-up pixels over an off-screen target of `size`, drawn on a black background.
class OffscreenDraw : public ::testing::Test {
  protected:
    void Open(SizeInt size) {
        _size = size;
        _backend = OffscreenBackend::Create(size);
        ASSERT_TRUE(_backend);
    }
    void Begin() {
        _list.Begin({1.f, 0.f, 0.f, -1.f, 0.f, static_cast<float>(_size.height)},
                    {0, 0, _size.width, _size.height});
    }
    Image Render() {
        _list.Finish();
        RenderFrame frame;
        frame.windowSize = _size;
        frame.viewport = {0, 0, _size.width, _size.height};
        frame.passes[0] = &_list;
        frame.passCount = 1;
        _backend->Render(frame);
        Image img;
        EXPECT_TRUE(_backend->ReadPixels(img));
        return img;
    }
    // The colour at the centre of a y-up rectangle.
    static Rgba Centre(const Image& img, const Rect& r) {
        return At(img, static_cast<int>(r.x + r.width * 0.5f),
                  img.height - 1 - static_cast<int>(r.y + r.height * 0.5f));
    }

    SizeInt _size;
    std::unique_ptr<OffscreenBackend> _backend;
    DrawList _list;
};

TEST_F(OffscreenDraw, SpritesDrawnBeforeTheirPageFillsFurtherKeepTheirPictures) {
    Open({256, 256});
    TextureAtlas atlas(2048, 2);
    const AtlasRegion red = atlas.Add(Image(32, 32, Pack(255, 0, 0)));
    const Sprite* first = Sprites::FromRegion(red.texture, red.rect);
    const Sprite copy = *first;  // held by value, as some drawers do
    const Rect left{16, 16, 64, 64}, middle{96, 16, 64, 64}, right{176, 16, 64, 64};

    // The backend copies the page while it stores only its first rows.
    Begin();
    _list.AddSprite(*first, left, Affine2D::Identity(), Color::White(), {});
    Image img = Render();
    EXPECT_EQ(Centre(img, left).r, 255);

    // More rows are stored mid-frame, after the red sprite's vertices are in the list.
    Begin();
    _list.AddSprite(*first, left, Affine2D::Identity(), Color::White(), {});
    const int rowsBefore = Textures::Pixels(red.texture).height;
    const AtlasRegion tall = atlas.Add(Image(16, 400, Pack(0, 255, 0)));
    ASSERT_EQ(tall.texture, red.texture);
    ASSERT_GT(Textures::Pixels(red.texture).height, rowsBefore) << "the page must fill further";
    const Sprite* green = Sprites::FromRegion(tall.texture, tall.rect);
    _list.AddSprite(*green, middle, Affine2D::Identity(), Color::White(), {});
    _list.AddSprite(copy, right, Affine2D::Identity(), Color::White(), {});
    img = Render();
    for (const Rect& r : {left, right}) {
        const Rgba c = Centre(img, r);
        EXPECT_EQ(c.r, 255) << "red at x " << r.x;
        EXPECT_EQ(c.g, 0) << "red at x " << r.x;
    }
    EXPECT_EQ(Centre(img, middle).g, 255);
    EXPECT_EQ(Centre(img, middle).r, 0);
}

// A 360 × 640 picture far down a 2048-square page, its texels telling where they are:
// red grows to the right, green downwards, blue is constant. Red pixels ring it, so that
// sampling outside it shows.
struct DeepPicture {
    static constexpr int kWidth = 360, kHeight = 640;
    TextureId texture = Textures::CreateLazy(2048, 2048, 1400);
    RectInt rect{1, 700, kWidth, kHeight};
    const Sprite* sprite = nullptr;

    explicit DeepPicture(bool gradient) {
        Image& page = Textures::MutablePixels(texture);
        for (int y = rect.y - 1; y <= rect.yMax(); ++y)
            for (int x = rect.x - 1; x <= rect.xMax(); ++x) page.At(x, y) = Pack(255, 0, 0);
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                page.At(rect.x + x, rect.y + y) =
                    gradient ? Pack(ExpectedRed(x), ExpectedGreen(y), 128) : Pack(0, 200, 128);
        Textures::MarkChanged(texture, {0, 0, 2048, 1400});
        sprite = Sprites::FromRegion(texture, rect);
    }
    ~DeepPicture() { Textures::Release(texture); }
    static int ExpectedRed(float texelX) {
        return static_cast<int>(std::lround(texelX * 255.f / (kWidth - 1)));
    }
    static int ExpectedGreen(float texelY) {
        return static_cast<int>(std::lround(texelY * 255.f / (kHeight - 1)));
    }
};

TEST_F(OffscreenDraw, AScreenFullOfAPictureFromDeepInAPageIsDrawnTexelForTexel) {
    // Opaque, then half transparent: a pixel drawn twice where cut pieces meet, or left out,
    // shows in the blue.
    struct Case {
        float alpha;
        int blue;
    } cases[] = {{1.f, 128}, {0.5f, 64}};
    Open({720, 1280});
    DeepPicture picture(true);
    for (const Case& c : cases) {
        Begin();
        _list.AddSprite(*picture.sprite, Rect{0, 0, 720, 1280}, Affine2D::Identity(),
                        Color(1.f, 1.f, 1.f, c.alpha), {});
        const Image img = Render();
        EXPECT_EQ(_backend->drawer().batchesCutLastFrame(), 1);
        int wrong = 0;
        for (int y = 0; y < img.height && wrong < 10; ++y)
            for (int x = 0; x < img.width && wrong < 10; ++x) {
                // Twice the picture's size: window pixel (x, y) shows texel (x/2, y/2).
                const Rgba p = At(img, x, y);
                const float k = c.alpha;
                const bool ok = std::abs(p.b - c.blue) <= 1 &&
                                std::abs(p.r - DeepPicture::ExpectedRed(x * 0.5f) * k) <= 4 &&
                                std::abs(p.g - DeepPicture::ExpectedGreen(y * 0.5f) * k) <= 3;
                if (!ok) {
                    ++wrong;
                    ADD_FAILURE() << "alpha " << c.alpha << " at " << x << "," << y << ": " << p.r
                                  << " " << p.g << " " << p.b;
                }
            }
    }
}

TEST_F(OffscreenDraw, ABigTurnedQuadIsCutWithoutCracksOverlapsOrForeignTexels) {
    Open({720, 1280});
    DeepPicture picture(false);
    Begin();
    // About 1000 × 1500 pixels turned by 30 degrees around the screen's centre, half
    // transparent over black: every pixel well inside it is exactly one half-blend of
    // (0, 200, 128).
    const Affine2D model = Affine2D::TRS({360.f, 640.f}, 30.f, {1.f, 1.f});
    const Rect quad{-500, -750, 1000, 1500};
    _list.AddSprite(*picture.sprite, quad, model, Color(1.f, 1.f, 1.f, 0.5f), {});
    const Image img = Render();
    EXPECT_EQ(_backend->drawer().batchesCutLastFrame(), 1);
    const Affine2D toQuad = model.Inverse();
    int inside = 0, wrong = 0;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            const Vec2 q = toQuad.Apply({x + 0.5f, static_cast<float>(img.height) - y - 0.5f});
            if (q.x < quad.x + 3 || q.x > quad.xMax() - 3 || q.y < quad.y + 3 ||
                q.y > quad.yMax() - 3)
                continue;
            ++inside;
            const Rgba p = At(img, x, y);
            if (p.r != 0 || std::abs(p.g - 100) > 1 || std::abs(p.b - 64) > 1) {
                if (++wrong <= 10)
                    ADD_FAILURE() << "at " << x << "," << y << ": " << p.r << " " << p.g << " "
                                  << p.b;
            }
        }
    EXPECT_GT(inside, 500000);
    EXPECT_EQ(wrong, 0);
}

TEST_F(OffscreenDraw, SmallGeometryGoesToTheSoftwareRendererUncut) {
    Open({256, 256});
    DeepPicture picture(true);
    Begin();
    _list.AddSprite(*picture.sprite, Rect{10, 10, 90, 160}, Affine2D::Identity(), Color::White(),
                    {});
    const Image img = Render();
    EXPECT_TRUE(_backend->drawer().software());
    EXPECT_EQ(_backend->drawer().batchesCutLastFrame(), 0);
    // A quarter of the size: the pixel at (x, y) of the quad shows texel (4x, 4y).
    const Rgba p = At(img, 10 + 45, 256 - (10 + 80));
    EXPECT_NEAR(p.r, DeepPicture::ExpectedRed(180.f), 4);
    EXPECT_NEAR(p.g, DeepPicture::ExpectedGreen(320.f), 4);
}

// SDL's own arithmetic on the quads of a known crash, and pieces that add up to the whole.
TEST(SoftwareGeometry, KnowsWhichTrianglesOverflowAndCutsThemIntoSafePieces) {
    const SizeInt page{2048, 2048};
    const Vec2 one{1.f, 1.f};
    auto corner = [](float x, float y, float u, float v) { return Vertex{{x, y}, ~0u, {u, v}}; };
    // A screen-sized quad over texture area from row 692 down: SDL crashes on it whole.
    const Vertex deep[3] = {corner(0, 1280, 0.001f, 0.65f), corner(720, 1280, 0.177f, 0.65f),
                            corner(720, 0, 0.177f, 0.338f)};
    EXPECT_FALSE(SoftwareGeometry::Safe(deep[0], deep[1], deep[2], page, one));
    // The same texture area on a small quad is fine.
    const Vertex small[3] = {corner(0, 64, 0.001f, 0.65f), corner(36, 64, 0.177f, 0.65f),
                             corner(36, 0, 0.177f, 0.338f)};
    EXPECT_TRUE(SoftwareGeometry::Safe(small[0], small[1], small[2], page, one));
    // Shrinking the output (a renderer scale) makes it small enough too.
    EXPECT_TRUE(SoftwareGeometry::Safe(deep[0], deep[1], deep[2], page, {0.05f, 0.05f}));

    SoftwareGeometry cutter;
    const int idx[3] = {0, 1, 2};
    EXPECT_FALSE(cutter.AllSafe(deep, idx, 3, page, one));
    cutter.Cut(deep, idx, 3, page, one, {0, 0, 720, 1280});
    const auto& pieces = cutter.triangles();
    ASSERT_EQ(pieces.size() % 3, 0u);
    double area = 0.0;
    for (size_t i = 0; i < pieces.size(); i += 3) {
        const Vertex &a = pieces[i], &b = pieces[i + 1], &c = pieces[i + 2];
        EXPECT_TRUE(SoftwareGeometry::Safe(a, b, c, page, one)) << "piece " << i / 3;
        area += std::abs((b.position.x - a.position.x) * (c.position.y - a.position.y) -
                         (b.position.y - a.position.y) * (c.position.x - a.position.x)) *
                0.5;
        // Texture coordinates follow the positions (the quad maps x and y independently).
        for (const Vertex* v : {&a, &b, &c}) {
            EXPECT_NEAR(v->uv.x, 0.001f + (0.177f - 0.001f) * v->position.x / 720.f, 1e-5f);
            EXPECT_NEAR(v->uv.y, 0.338f + (0.65f - 0.338f) * v->position.y / 1280.f, 1e-5f);
        }
    }
    EXPECT_NEAR(area, 720.0 * 1280.0 / 2.0, 1.0);

    // Only what meets the bounds is kept.
    cutter.Cut(deep, idx, 3, page, one, {0, 0, 720, 200});
    double kept = 0.0;
    for (size_t i = 0; i < cutter.triangles().size(); i += 3) {
        const Vertex *a = &cutter.triangles()[i], *b = a + 1, *c = a + 2;
        kept += std::abs((b->position.x - a->position.x) * (c->position.y - a->position.y) -
                         (b->position.y - a->position.y) * (c->position.x - a->position.x)) *
                0.5;
    }
    EXPECT_LT(kept, area / 4);
}

}  // namespace
