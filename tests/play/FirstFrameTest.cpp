// The game as a window starts it (a backend that shows its frames live): the first frame it
// shows already has the field and the menu, and the pictures handed out for screens not drawn
// yet are made over the menu's next frames.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "content/art/ArtCatalog.h"
#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "engine/platform/NullBackend.h"
#include "engine/render/Sprites.h"
#include "gameplay/PlayStageFixture.h"

namespace {

// What the play stage looked like on each frame shown.
struct ShownFrame {
    int frame = 0;
    bool playStageOpen = false;
    bool menuActive = false;
    int backgrounds = 0;
    int cannons = 0;
};

// Samples the play stage inside Render, so a frame the application holds back leaves no entry in
// `shown`, and the tests can tell shown frames from steps taken.
class LiveBackend : public engine::NullBackend {
  public:
    bool showsFramesLive() const override { return true; }
    void Render(const engine::RenderFrame& frame) override {
        NullBackend::Render(frame);
        ShownFrame seen;
        seen.frame = engine::Time::frameCount;
        ScreenManager* screens = GameController::ScreenManager.Get();
        PlayController* play = screens ? screens->PlayController.Get() : nullptr;
        // Without a play stage the defaults stay and the entry is still added, so a frame shown
        // too early fails the checks on the first entry.
        if (play) {
            seen.playStageOpen = screens->currentStage() == play;
            seen.menuActive = play->MenuUI && play->MenuUI->gameObject()->activeInHierarchy();
            seen.backgrounds = play->BackgroundParent->transform().childCount();
            seen.cannons = play->CanonParent->transform().childCount();
        }
        shown.push_back(seen);
    }
    std::vector<ShownFrame> shown;
};

class FirstFrameTest : public PlayStageFixture {
  protected:
    // Does not call the base SetUp: the Application makes the world here. The store, the record
    // and the clock are set before it opens, so the game boots from them.
    void SetUp() override {
        engine::KeyValueStore::SetCurrent(&store);
        Preference::ResetForTests();
        engine::Clock::SetOverride(kNoon);
        FieldFinger::Reset();
        // The last reward lies one hour, 3600 seconds in ticks, before the fixed clock.
        data().DailyRewardLastTime = kNoon - 3600LL * engine::Clock::kTicksPerSecond;
        engine::ApplicationOptions options;
        options.headless = true;
        options.seconds = 600.0;
        options.seeded = true;
        options.seed = 7;
        auto backend = std::make_unique<LiveBackend>();
        // Taken before the move, since the application owns the backend afterwards; the pointer is
        // good only while _app lives.
        _backend = backend.get();
        _app = std::make_unique<engine::Application>(options, std::move(backend));
        ASSERT_TRUE(_app->Open());
        // Stages are registered before the first one is loaded by its name.
        content::RegisterStages();
        _app->world().LoadStageNow(content::kFirstStage);
    }
    void TearDown() override {
        // The application ends before the base fixture clears up what its world was using;
        // _backend dangles from here on.
        _app.reset();
        PlayStageFixture::TearDown();
    }
    bool Steps(int n) {
        for (int i = 0; i < n; ++i)
            if (!_app->Step()) return false;
        return true;
    }

    std::unique_ptr<engine::Application> _app;
    LiveBackend* _backend = nullptr;
};

TEST_F(FirstFrameTest, TheFirstFrameShownHasTheFieldAndTheMenuAndEveryLaterOneIsShown) {
    // The number the first step will have. With a count of 0 this is 1, and the opening frame must
    // be 2 or later.
    const int first = engine::Time::frameCount + 1;
    ASSERT_TRUE(Steps(6));
    ASSERT_FALSE(_backend->shown.empty());
    const ShownFrame& opening = _backend->shown.front();
    EXPECT_GT(opening.frame, first) << "the loader's empty frame is not shown";
    EXPECT_TRUE(opening.playStageOpen);
    EXPECT_TRUE(opening.menuActive) << "no frame of the field without its menu";
    EXPECT_EQ(opening.backgrounds, 1);
    EXPECT_EQ(opening.cannons, 1);
    // Frame numbers must run on without a gap: if the opening is frame 2, entry 3 is frame 5.
    for (size_t i = 1; i < _backend->shown.size(); ++i)
        EXPECT_EQ(_backend->shown[i].frame, opening.frame + static_cast<int>(i))
            << "once open, every frame is shown";
}

TEST_F(FirstFrameTest, ThePicturesDrawnAheadAreAllShownOnTheFirstFrame) {
    ASSERT_TRUE(Steps(3));
    // Exactly one frame shown in three steps, so the pictures below are checked as that first
    // frame left them.
    ASSERT_EQ(_backend->shown.size(), 1u);
    for (const std::string& path : content::FirstScreenPictures()) {
        const engine::Sprite* sprite = engine::Sprites::Get(path);
        ASSERT_NE(sprite, nullptr) << path;
        EXPECT_FALSE(sprite->pending) << path << " is not drawn on the first frame";
    }
}

TEST_F(FirstFrameTest, PicturesOfScreensNotShownYetAreMadeOverTheMenusFrames) {
    ASSERT_TRUE(Steps(3));
    ASSERT_FALSE(_backend->shown.empty());
    // 120 steps are the two seconds of menu at 60 frames a second.
    ASSERT_TRUE(Steps(120));
    EXPECT_EQ(engine::Sprites::pendingCount(), 0) << "made within two seconds of menu";
}

}  // namespace
