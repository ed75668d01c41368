// The game run by the application loop itself (headless backend), for what only the loop does:
// quitting and going to the background.
#include <gtest/gtest.h>

#include <memory>

#include "bot/ScreenTaps.h"
#include "dialogs/DialogPause.h"
#include "dialogs/DialogQuit.h"
#include "engine/platform/Application.h"
#include "engine/platform/NullBackend.h"
#include "engine/ui/Button.h"
#include "gameplay/PlayStageFixture.h"

namespace {

// Here the application owns the world and Steps() drives it. The base SetUp is replaced and not
// called, so the inherited `world` and `field` stay null, and the base helpers that use them, such
// as RunFrames, Play and MakeBall, cannot be used in these tests.
class DesktopKeysTest : public PlayStageFixture {
  protected:
    void SetUp() override {
        // The store, the record and the clock are set before the application opens, because the
        // stage reads them as it boots.
        engine::KeyValueStore::SetCurrent(&store);
        Preference::ResetForTests();
        engine::Clock::SetOverride(kNoon);
        FieldFinger::Reset();
        // Today's reward already taken: the menu opens without the calendar.
        data().DailyRewardLastTime = kNoon - 3600LL * engine::Clock::kTicksPerSecond;
        engine::ApplicationOptions options;
        options.headless = true;
        options.seconds = 600.0;
        options.seeded = true;
        options.seed = 7;
        auto backend = std::make_unique<engine::NullBackend>();
        // Taken before the backend is moved into the application, which owns it from then on. The
        // pointer is good only while `_app` lives.
        _backend = backend.get();
        _app = std::make_unique<engine::Application>(options, std::move(backend));
        ASSERT_TRUE(_app->Open());
        content::RegisterStages();
        _app->world().LoadStageNow(content::kFirstStage);
        // The play stage opens.
        ASSERT_TRUE(Steps(60));
        play = GameController::ScreenManager->PlayController.Get();
        ASSERT_NE(play, nullptr);
        ASSERT_EQ(dialogs().GetNumberActiveDialog(), 0);
    }
    void TearDown() override {
        // The application goes first, while the store and the record it runs on are still in
        // place; the base TearDown then resets both.
        _app.reset();
        PlayStageFixture::TearDown();
    }

    // Turns of the application's loop; false once it has quit.
    bool Steps(int n) {
        for (int i = 0; i < n; ++i)
            if (!_app->Step()) return false;
        return true;
    }
    static DialogManager& dialogs() { return *GameController::DialogManager; }

    std::unique_ptr<engine::Application> _app;
    engine::NullBackend* _backend = nullptr;
};

TEST_F(DesktopKeysTest, QuitOnTheMenuLeavesThroughTheOrdinaryQuitWhichSavesTheRecord) {
    if (!DialogQuit::Available()) GTEST_SKIP() << "a web page has nothing to quit";
    data().Coin = 4321;
    engine::ScriptedInput::PressKey(engine::KeyCode::Escape);
    ASSERT_TRUE(Steps(30));
    DialogQuit* quit = dialogs().DialogQuit();
    ASSERT_TRUE(quit->IsOpen());
    // Stored() parses what the store holds, not the record in memory, so the 4321 coins set above
    // must not show up yet.
    EXPECT_NE(Stored().Coin, 4321) << "not saved before the quit";

    ASSERT_TRUE(ScreenTaps::Tap(quit->ButtonQuit.Get(), 0));
    // False means the loop ended within these five turns. The application object still exists, so
    // the save checked below comes from quitting and not from TearDown.
    EXPECT_FALSE(Steps(5)) << "the loop ends";
    const DataGame stored = Stored();
    EXPECT_EQ(stored.Coin, 4321);
    // The clock is pinned, so the time saved on quitting is exactly noon.
    EXPECT_EQ(stored.LastOnlineTime, kNoon);
}

TEST_F(DesktopKeysTest, ARunLeftForAnotherWindowComesBackPausedAndPGoesOn) {
    play->StartGame();
    ASSERT_TRUE(Steps(30));
    // The loop takes a few turns in the background before the window returns, so it meets both
    // changes.
    _backend->SetInBackground(true);
    ASSERT_TRUE(Steps(3));
    _backend->SetInBackground(false);
    ASSERT_TRUE(Steps(30));
    DialogPause* pause = dialogs().DialogPause();
    EXPECT_TRUE(pause->IsOpen()) << "the run waits under the card, not under the finger";
    EXPECT_TRUE(play->RunFrozen());
    // Half a second of turns must leave this value unchanged while the card is open; after P it
    // has to grow past it.
    const float clock = play->TimePlay();
    ASSERT_TRUE(Steps(30));
    EXPECT_EQ(play->TimePlay(), clock);

    engine::ScriptedInput::PressKey(engine::KeyCode::P);
    ASSERT_TRUE(Steps(30));
    EXPECT_FALSE(play->RunFrozen());
    EXPECT_GT(play->TimePlay(), clock);
    EXPECT_EQ(play->GameStatus, Status::PLAYING);
}

}  // namespace
