#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "content/art/ArtCatalog.h"
#include "content/art/CannonArt.h"
#include "engine/core/Resources.h"
#include "support/PictureShots.h"

using content::ArtEntries;
using content::ArtEntry;
using engine::Image;

namespace {

// Every picture drawn once through the registry, as the game loads them.
class ArtTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { content::RegisterArt(); }
    static const Image& Load(const std::string& path) {
        const Image* img = engine::Resources::Load<Image>(path);
        EXPECT_NE(img, nullptr) << path;
        static const Image none;
        return img ? *img : none;
    }
};

float Luminance(const Image& img) {
    double sum = 0;
    for (uint32_t p : img.pixels)
        sum += 0.299 * (p & 255u) + 0.587 * ((p >> 8) & 255u) + 0.114 * ((p >> 16) & 255u);
    return static_cast<float>(sum / img.pixels.size() / 255.0);
}

bool HasPrefix(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

}  // namespace

TEST_F(ArtTest, EveryPathLoadsAPictureOfItsDeclaredSize) {
    std::set<std::string> paths;
    for (const ArtEntry& e : ArtEntries()) {
        EXPECT_TRUE(paths.insert(e.path).second) << "registered twice: " << e.path;
        const Image& img = Load(e.path);
        ASSERT_FALSE(img.empty()) << e.path;
        EXPECT_EQ(img.width, e.width) << e.path;
        EXPECT_EQ(img.height, e.height) << e.path;
        EXPECT_EQ(img.pixels.size(), static_cast<size_t>(img.width) * img.height) << e.path;
        bool anyVisible = false;
        for (uint32_t p : img.pixels) anyVisible |= (p >> 24) > 0;
        EXPECT_TRUE(anyVisible) << "blank picture: " << e.path;
    }
    EXPECT_EQ(engine::Resources::Load<Image>("Images/Gameplay/Nothing"), nullptr);
}

TEST_F(ArtTest, ThePathsTheGameLoadsByNameExist) {
    // Ball pictures by n in 1..4, coin pictures by name, at least 11 bullets, 7 backgrounds.
    for (int n = 1; n <= 4; ++n) {
        EXPECT_NE(content::FindArt("Images/Gameplay/Ball/ball_" + std::to_string(n)), nullptr);
        EXPECT_NE(content::FindArt("Images/GamePlay/coin" + std::to_string(n)), nullptr);
    }
    for (int i = 0; i <= 10; ++i)
        EXPECT_NE(content::FindArt("Images/Gameplay/Bullet/bullet_" + std::to_string(i)), nullptr);
    for (int i = 0; i < 7; ++i)
        EXPECT_NE(content::FindArt("Images/Gameplay/Background/bg_" + std::to_string(i)), nullptr);
    EXPECT_NE(content::FindArt("Images/Gameplay/Boss/2/m2_eye"), nullptr);
}

TEST_F(ArtTest, CannonsHaveTheirPartsAndOnlyTheirOwnAttachment) {
    using content::art::CannonAttachment;
    for (int id = 0; id < 10; ++id) {
        const std::string dir = "Images/Gameplay/Cannon/" + std::to_string(id) + "/";
        for (const char* part : {"wheel", "base", "body", "barrel", "preview"})
            EXPECT_NE(content::FindArt(dir + part), nullptr) << dir << part;
        const CannonAttachment a = content::art::kCannonAttachment[id];
        EXPECT_EQ(content::FindArt(dir + "laser_l") != nullptr, a == CannonAttachment::Laser) << id;
        EXPECT_EQ(content::FindArt(dir + "laser_r") != nullptr, a == CannonAttachment::Laser) << id;
        EXPECT_EQ(content::FindArt(dir + "rocket_l") != nullptr, a == CannonAttachment::Rocket)
            << id;
        EXPECT_EQ(content::FindArt(dir + "rocket_r") != nullptr, a == CannonAttachment::Rocket)
            << id;
    }
    // The ten cannons look different: no two previews are the same picture.
    for (int a = 0; a < 10; ++a)
        for (int b = a + 1; b < 10; ++b)
            EXPECT_NE(Load("Images/Gameplay/Cannon/" + std::to_string(a) + "/preview").pixels,
                      Load("Images/Gameplay/Cannon/" + std::to_string(b) + "/preview").pixels)
                << a << " vs " << b;
}

TEST_F(ArtTest, DrawingIsDeterministicAndAliasesRepeatTheirOriginal) {
    for (const ArtEntry& e : ArtEntries()) {
        if (!e.aliasOf.empty()) {
            EXPECT_EQ(Load(e.path).pixels, Load(e.aliasOf).pixels) << e.path;
            continue;
        }
        // A fresh drawing equals the registered one (previews assemble loaded parts).
        EXPECT_EQ(e.make().pixels, Load(e.path).pixels) << e.path;
    }
}

TEST_F(ArtTest, TintedPicturesAreGreyAndBackgroundsOpaque) {
    // Balls and effect sprites are multiplied by a colour, so they must carry no hue.
    for (const ArtEntry& e : ArtEntries()) {
        const bool tinted = HasPrefix(e.path, "Images/Gameplay/Ball/") ||
                            (HasPrefix(e.path, "Images/Effect/") &&
                             e.path.find("explosion") == std::string::npos) ||
                            HasPrefix(e.path, "Images/Gameplay/Weapon/smoke");
        if (!tinted) continue;
        for (uint32_t p : Load(e.path).pixels) {
            if ((p >> 24) == 0) continue;
            ASSERT_EQ(p & 255u, (p >> 8) & 255u) << e.path;
            ASSERT_EQ(p & 255u, (p >> 16) & 255u) << e.path;
        }
    }
    for (int id = 0; id < 7; ++id)
        for (uint32_t p : Load("Images/Gameplay/Background/bg_" + std::to_string(id)).pixels)
            ASSERT_EQ(p >> 24, 255u) << id;
}

TEST_F(ArtTest, NightBackgroundsAreDarkerThanDayOnes) {
    float brightestNight = 0.f, darkestDay = 1.f;
    for (int id = 0; id < 7; ++id) {
        const float l = Luminance(Load("Images/Gameplay/Background/bg_" + std::to_string(id)));
        if (id == 1 || id == 5 || id == 6)
            brightestNight = std::max(brightestNight, l);
        else
            darkestDay = std::min(darkestDay, l);
    }
    EXPECT_LT(brightestNight, 0.3f);
    EXPECT_GT(darkestDay, 0.55f);
}

// The bomb's body is dark; its outermost opaque pixels along the rows of the body (below the
// cap) must be light, so that it stands out on the night backgrounds as well as the day ones.
TEST_F(ArtTest, TheBombHasALightRim) {
    const Image& bomb = Load("Images/Gameplay/Boss/bomb");
    ASSERT_FALSE(bomb.empty());
    int rows = 0;
    for (int y = bomb.height / 2 - 12; y < bomb.height; ++y) {
        int x = 0;
        while (x < bomb.width / 2 && (bomb.At(x, y) >> 24) < 200u) ++x;
        if (x >= bomb.width / 2) continue;  // no opaque body on this side of the row
        Image pixel(1, 1, bomb.At(x + 1, y));
        EXPECT_GT(Luminance(pixel), 0.6f) << "row " << y;
        ++rows;
    }
    EXPECT_GT(rows, 25);
}

TEST_F(ArtTest, NineSliceBordersFitTheirPictures) {
    int sliced = 0;
    for (const ArtEntry& e : ArtEntries()) {
        const engine::SpriteBorder& b = e.sprite.border;
        if (!b.any()) continue;
        ++sliced;
        EXPECT_LE(b.left + b.right, static_cast<float>(e.width)) << e.path;
        EXPECT_LE(b.top + b.bottom, static_cast<float>(e.height)) << e.path;
    }
    EXPECT_GE(sliced, 10);
}

// Writes every picture and a contact sheet per folder for review:
//   KESTRONY_ART_DIR=/tmp/art ./kestrony_tests --gtest_filter=ArtContactSheet.*
TEST(ArtContactSheet, WritesEveryPictureAsPng) {
    std::string dir;
    if (!picture_shots::OpenFolder(dir))
        GTEST_SKIP() << "set KESTRONY_ART_DIR to write the pictures";
    const int written = content::WriteArtPngs(dir.c_str(), true);
    ASSERT_GT(written, 0);
    int originals = 0;
    for (const ArtEntry& e : ArtEntries()) originals += e.aliasOf.empty() ? 1 : 0;
    EXPECT_GE(written, originals);
    EXPECT_TRUE(
        std::filesystem::exists(std::filesystem::path(dir) / "Images_Gameplay_Ball_ball_1.png"));
}
