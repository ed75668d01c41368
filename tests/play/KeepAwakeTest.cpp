// The display's sleep policy follows the run: kept on while a run is played, the system's
// in the menu and the dialogs around it.
#include <gtest/gtest.h>

#include "engine/core/Screen.h"
#include "play/AutoPlayFixture.h"

namespace {

using engine::Screen;

class KeepAwakeTest : public AutoPlayFixture {};

TEST_F(KeepAwakeTest, TheDisplayStaysOnExactlyWhileARunIsPlayed) {
    EXPECT_EQ(Screen::sleepTimeout, Screen::kSystemSetting) << "the menu lets the display sleep";
    StartBot();
    int playingFrames = 0, mismatches = 0;
    bool wasPlaying = false;
    ASSERT_TRUE(RunUntil(
        [&] {
            // The policy follows the status by the next frame (the backend applies it then).
            const bool playing = play->GameStatus == Status::PLAYING;
            playingFrames += playing;
            if (playing == wasPlaying)
                mismatches += playing != (Screen::sleepTimeout == Screen::kNeverSleep);
            wasPlaying = playing;
            return playingFrames > 0 && play->GameStatus == Status::START &&
                   dialogs().GetNumberActiveDialog() == 0;
        },
        150.f))
        << "a level is played and the bot is back in the menu";
    EXPECT_GT(playingFrames, 60) << "frames played";
    EXPECT_EQ(mismatches, 0);
    EXPECT_EQ(Screen::sleepTimeout, Screen::kSystemSetting);
}

}  // namespace
