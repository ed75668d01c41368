// Pictures drawn on a thread while the window starts are the same pictures, and are taken over
// when the content registers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/art/ArtCatalog.h"
#include "engine/core/Resources.h"

namespace {

TEST(DrawAhead, PicturesDrawnAheadAreTakenOverAndEqualThoseDrawnWhenFirstUsed) {
    const std::vector<std::string> paths = {
        "Images/UI/panel", "Images/Gameplay/Cannon/0/body", "Images/GamePlay/coin1",
        "Images/Gameplay/Coin/coin_1",  // an alias: drawn from coin1
        "Images/Nowhere/not_a_picture"};
    content::DrawAhead(paths);
    content::RegisterArt();
    for (const std::string& path : paths) {
        const content::ArtEntry* entry = content::FindArt(path);
        const engine::Image* loaded = engine::Resources::Load<engine::Image>(path);
        if (!entry) {
            EXPECT_EQ(loaded, nullptr) << path;
            continue;
        }
        ASSERT_NE(loaded, nullptr) << path;
        const std::string& original = entry->aliasOf.empty() ? path : entry->aliasOf;
        const engine::Image again = content::FindArt(original)->make();
        EXPECT_EQ(loaded->width, again.width) << path;
        EXPECT_EQ(loaded->height, again.height) << path;
        EXPECT_TRUE(loaded->pixels == again.pixels) << path;
    }
}

TEST(DrawAhead, TheFirstScreensPicturesAreInTheCatalogue) {
    for (const std::string& path : content::FirstScreenPictures()) {
        const content::ArtEntry* entry = content::FindArt(path);
        ASSERT_NE(entry, nullptr) << path;
        EXPECT_TRUE(entry->aliasOf.empty()) << path << ": an alias is drawn from its original";
    }
}

}  // namespace
