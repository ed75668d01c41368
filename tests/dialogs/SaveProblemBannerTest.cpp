// The player is told once per session, in the game, when progress cannot be saved: whether the
// store refuses from the start or only later, and however many saves fail afterwards.
#include <gtest/gtest.h>

#include <string>

#include "bot/ScreenTaps.h"
#include "dialogs/SaveProblemBanner.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "gameplay/PlayStageFixture.h"
#include "support/FailingStore.h"

namespace {

// Runs the play stage on a store that can be told to refuse writes, from the start or in the
// middle of a test.
class SaveProblemBannerTest : public PlayStageFixture {
  protected:
    engine::KeyValueStore& StoreInUse() override { return failing; }
    void SetUp() override {
        // Must come before the base SetUp, which is when the defaults are first stored. Set later,
        // that first save would succeed and there would be nothing to tell at start-up.
        failing.failWrites = failFromStart;
        PlayStageFixture::SetUp();
    }

    // Looks for the banner under the game controller and gives null when there is no controller,
    // so the tests assert on the result before using it.
    static SaveProblemBanner* Banner() {
        GameController* root = GameController::Instance();
        return root ? root->gameObject()->GetComponentInChildren<SaveProblemBanner>(true) : nullptr;
    }
    // A save of the Parts (going to the background and back), which fails while the store
    // refuses.
    void SaveByPause() {
        world->SendApplicationPause(true);
        world->SendApplicationPause(false);
        RunFrames(1);
    }

    bool failFromStart = true;
    FailingStore failing;
};

class SaveProblemBannerLaterTest : public SaveProblemBannerTest {
  protected:
    // Set in the constructor because gtest runs SetUp after it, and SetUp hands this value to the
    // store.
    SaveProblemBannerLaterTest() { failFromStart = false; }
};

TEST_F(SaveProblemBannerTest, AStoreRefusingFromTheStartIsToldAtStartUpOverEveryLayer) {
    SaveProblemBanner* banner = Banner();
    ASSERT_NE(banner, nullptr);
    const std::string& problem = Preference::Instance().SaveProblem();
    ASSERT_FALSE(problem.empty()) << "the defaults could not be stored";
    EXPECT_TRUE(banner->Told());
    EXPECT_TRUE(banner->Showing());
    EXPECT_EQ(banner->Message(), "Progress can't be saved: " + problem);
    EXPECT_EQ(banner->Text->text(), banner->Message());

    // Drawn above the dialogs, and the presses on it reach the menu under it.
    const auto* canvas = banner->GetComponent<engine::ui::Canvas>();
    const auto* dialogs = GameController::DialogManager->GetComponent<engine::ui::Canvas>();
    ASSERT_NE(canvas, nullptr);
    ASSERT_NE(dialogs, nullptr);
    EXPECT_GT(canvas->sortOrder(), dialogs->sortOrder());
    // A canvas point on the banner's strip, 1280 * 0.685 = 876.8 units along y. The hit found
    // there must not belong to the banner.
    const engine::Vec2 onStrip = ScreenTaps::CanvasToScreen({360.f, 1280.f * 0.685f});
    EXPECT_FALSE(ScreenTaps::IsUnder(ScreenTaps::HitAt(onStrip), banner->gameObject()));

    // Half a second before the end it still shows; a second later, half a second past the end, it
    // must be gone.
    RunSeconds(SaveProblemBanner::kTimeShown - 0.5f);
    EXPECT_TRUE(banner->Showing()) << "long enough to read";
    RunSeconds(1.f);
    EXPECT_FALSE(banner->Showing());
}

TEST_F(SaveProblemBannerTest, IsToldOnceHoweverManySavesFailOrRecover) {
    SaveProblemBanner* banner = Banner();
    ASSERT_NE(banner, nullptr);
    // Waits out the first telling, so that a banner seen later could only be a second one.
    RunSeconds(SaveProblemBanner::kTimeShown + 1.f);
    ASSERT_FALSE(banner->Showing());
    const int writes = failing.writes;
    SaveByPause();
    // The store counts attempts even when it refuses them, which proves that a save was really
    // tried before the banner is checked.
    EXPECT_GT(failing.writes, writes);
    RunSeconds(0.5f);
    EXPECT_FALSE(banner->Showing()) << "a further failed save";

    // Going from failing to working and back clears and sets the problem text, but must not reset
    // what the banner has already told.
    failing.failWrites = false;
    SaveByPause();
    EXPECT_TRUE(Preference::Instance().SaveProblem().empty()) << "a save that works clears it";
    failing.failWrites = true;
    SaveByPause();
    EXPECT_FALSE(Preference::Instance().SaveProblem().empty());
    RunSeconds(0.5f);
    EXPECT_FALSE(banner->Showing()) << "failing again after a good save";
    EXPECT_TRUE(banner->Told());
}

TEST_F(SaveProblemBannerLaterTest, AStoreThatFailsLaterIsToldAtItsFirstFailedSave) {
    SaveProblemBanner* banner = Banner();
    ASSERT_NE(banner, nullptr);
    // The store accepts writes during this time, so a banner here would be a false alarm.
    RunSeconds(2.f);
    EXPECT_FALSE(banner->Told()) << "all is well";
    EXPECT_FALSE(banner->Showing());

    failing.failWrites = true;
    SaveByPause();
    EXPECT_TRUE(banner->Showing());
    EXPECT_EQ(banner->Message(),
              "Progress can't be saved: " + Preference::Instance().SaveProblem());
}

}  // namespace
