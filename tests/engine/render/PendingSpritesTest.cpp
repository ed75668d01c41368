// Sprites of pictures whose size is declared are handed out before the picture is made; the
// picture is made on the sprite's first draw, or a little each frame by MakePending.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/render/Affine2D.h"
#include "engine/render/DrawList.h"
#include "engine/render/Sprites.h"
#include "engine/render/Texture.h"
#include "engine/ui/Image.h"

using namespace engine;

namespace {

// Opaque red, with red in the low byte and alpha in the high one. It differs from 0, the clear
// value of a reserved place, so one pixel tells whether a picture has been put in.
constexpr uint32_t kRed = 0xFF0000FFu;

// A picture registered under a fresh path, with its size declared and its makings counted.
struct DeclaredPicture {
    std::string path;
    // Shared with the maker registered below, which keeps its own reference, so the count stays
    // valid even if the maker runs after this object is gone.
    std::shared_ptr<int> made = std::make_shared<int>(0);

    // The declared and the drawn size are separate so that a test can register a maker whose
    // picture does not match its declaration.
    explicit DeclaredPicture(const std::string& name, SizeInt declared = {8, 6},
                             SizeInt drawn = {8, 6}) {
        // Counts up across all tests of the process, because sprites are kept per path: a path
        // used twice would give back a sprite that may already have been made.
        static int serial = 0;
        path = "Tests/Pending/" + name + std::to_string(++serial);
        Resources::Register<Image>(path, [made = made, drawn] {
            ++*made;
            return std::make_shared<Image>(drawn.width, drawn.height, kRed);
        });
        Sprites::DeclareSize(path, declared);
    }
    const Sprite* Get() const { return Sprites::Get(path); }
};

// Reads one pixel from the texture's stored pixels at the sprite's corner: 0 while its place is
// only reserved, kRed once the picture is in.
uint32_t CornerPixel(const Sprite& s) { return Textures::Pixels(s.texture).At(s.rect.x, s.rect.y); }

void Begin(DrawList& list) { list.Begin(Affine2D::Identity(), {0, 0, 64, 64}); }

TEST(PendingSprites, AreHandedOutAtOnceAndMadeByTheirFirstDrawWhicheverWayItIsDrawn) {
    // Each entry goes through a different DrawList call, since each call has to make a pending
    // picture by itself.
    const std::pair<const char*, std::function<void(DrawList&, const Sprite&)>> draws[] = {
        {"natural size",
         [](DrawList& l, const Sprite& s) {
             l.AddSprite(s, Affine2D::Identity(), Color::White(), {});
         }},
        {"stretched",
         [](DrawList& l, const Sprite& s) {
             l.AddSprite(s, Rect{0, 0, 10, 10}, Affine2D::Identity(), Color::White(), {});
         }},
        {"9-sliced",
         [](DrawList& l, const Sprite& s) {
             // The copy is what gets drawn, but the checks below look at the original, so making
             // the picture has to clear pending on the sprite that was handed out.
             Sprite sliced = s;  // the same picture, with borders
             sliced.border = {2, 2, 2, 2};
             l.AddSlicedSprite(sliced, Rect{0, 0, 20, 20}, Affine2D::Identity(), Color::White(), {},
                               1.f);
         }},
        {"along a line",
         [](DrawList& l, const Sprite& s) {
             const Vec2 points[2] = {{0, 0}, {10, 0}};
             l.AddPolyline(points, 2, 1.f, 1.f, Color::White(), Color::White(),
                           Affine2D::Identity(), {}, &s);
         }},
    };
    for (const auto& [how, draw] : draws) {
        // A fresh picture for each way of drawing: one shared by all would be made by the first
        // entry and prove nothing about the rest.
        const DeclaredPicture picture(how);
        const Sprite* sprite = picture.Get();
        ASSERT_NE(sprite, nullptr) << how;
        EXPECT_TRUE(sprite->pending) << how;
        EXPECT_EQ(*picture.made, 0) << how << ": not made before it is drawn";
        EXPECT_EQ(sprite->rect.width, 8);
        EXPECT_EQ(sprite->rect.height, 6);
        EXPECT_EQ(CornerPixel(*sprite), 0u) << how << ": its place is reserved, still clear";
        EXPECT_EQ(picture.Get(), sprite) << how << ": one sprite per path";

        DrawList list;
        Begin(list);
        draw(list, *sprite);
        // The second draw shows that a made picture is left alone, as the count must still be 1.
        draw(list, *sprite);
        EXPECT_FALSE(sprite->pending) << how;
        EXPECT_EQ(*picture.made, 1) << how << ": made once, on the first draw";
        EXPECT_EQ(CornerPixel(*sprite), kRed) << how;
    }
}

TEST(PendingSprites, AFilledImageMakesItsPictureToo) {
    const DeclaredPicture picture("filled");
    World world;
    auto& image = *world.CreateObject("Bar")->AddComponent<ui::Image>();
    image.SetSprite(picture.Get());
    image.SetType(ui::Image::Type::Filled);
    image.SetFillAmount(0.5f);
    DrawList list;
    Begin(list);
    // The image is drawn directly with a context built by hand, so no frame of the world runs and
    // nothing but this draw can make the picture.
    ui::UIDrawContext context;
    context.list = &list;
    context.rect = {0, 0, 16, 16};
    context.model = Affine2D::Identity();
    image.Draw(context);
    EXPECT_EQ(*picture.made, 1);
    EXPECT_FALSE(picture.Get()->pending);
}

TEST(PendingSprites, FramesMakeTheOldestFirstWithinTheirBudgetAndNeverTwice) {
    // Whatever earlier tests left pending is made first.
    while (Sprites::MakePending(1.0) > 0) {
    }
    const DeclaredPicture first("first"), second("second"), third("third");
    const Sprite* a = first.Get();
    const Sprite* b = second.Get();
    const Sprite* c = third.Get();
    EXPECT_EQ(Sprites::pendingCount(), 3);

    // A budget of 0 still makes one picture, so the queue shrinks on every call: 3 waiting become
    // 2, and the oldest, a, is the one made.
    EXPECT_EQ(Sprites::MakePending(0.0), 2) << "one picture even without time left";
    EXPECT_FALSE(a->pending);
    EXPECT_TRUE(b->pending);

    DrawList list;
    Begin(list);
    // Drawing c out of turn takes it off the queue as well, so 2 waiting become 1 and only b is
    // left for the next call.
    list.AddSprite(*c, Affine2D::Identity(), Color::White(), {});  // drawn meanwhile
    EXPECT_EQ(Sprites::pendingCount(), 1);
    EXPECT_EQ(Sprites::MakePending(1.0), 0);
    // One making each: c was not made again when the queue was emptied.
    EXPECT_EQ(*first.made + *second.made + *third.made, 3);
    EXPECT_EQ(CornerPixel(*b), kRed);
    EXPECT_EQ(Sprites::MakePending(1.0), 0) << "nothing left to make";
}

TEST(PendingSprites, APictureOfAnotherSizeThanDeclaredLeavesItsPlaceClear) {
    const DeclaredPicture picture("wrong", {8, 6}, {4, 4});
    const Sprite* sprite = picture.Get();
    // The maker returns 4 by 4 pixels for a place of 8 by 6, and none of them are copied in.
    Sprites::MakePicture(*sprite);
    EXPECT_FALSE(sprite->pending) << "not tried again on every draw";
    EXPECT_EQ(CornerPixel(*sprite), 0u);
    EXPECT_EQ(sprite->rect.width, 8) << "coordinates handed out stay as they were";
}

TEST(PendingSprites, UndeclaredPicturesAreMadeWhenAskedFor) {
    const std::string path = "Tests/Pending/undeclared";
    auto made = std::make_shared<int>(0);
    Resources::Register<Image>(path, [made] {
        ++*made;
        return std::make_shared<Image>(5, 5, kRed);
    });
    // Without a declared size no place can be reserved ahead, so Get itself runs the maker and
    // returns a finished sprite.
    const Sprite* sprite = Sprites::Get(path);
    ASSERT_NE(sprite, nullptr);
    EXPECT_FALSE(sprite->pending);
    EXPECT_EQ(*made, 1);
    EXPECT_EQ(CornerPixel(*sprite), kRed);
}

}  // namespace
