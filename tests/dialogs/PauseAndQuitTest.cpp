// The pause card over a run and the quit card over the menu, driven by the keys as a player
// presses them.
#include <gtest/gtest.h>

#include <vector>

#include "DialogFixture.h"
#include "dialogs/DialogPause.h"
#include "dialogs/DialogQuit.h"
#include "dialogs/DialogSetting.h"
#include "engine/core/Time.h"
#include "weapons/Bullet.h"

namespace {

using engine::Vec2;

// Both accessors ask the dialog manager for the card, so a test can check a card that has not been
// shown yet and expect it to be inactive.
class PauseTest : public DialogFixture {
  protected:
    DialogPause* pause() { return dialogs().DialogPause(); }
    DialogQuit* quit() { return dialogs().DialogQuit(); }

    // Feeds the press after BeginFrame and before the world's frame, so that frame is the one that
    // handles it. The release goes in afterwards and the extra frame takes it, which keeps two
    // calls in a row two separate presses.
    void PressKey(engine::KeyCode key) {
        engine::Input::BeginFrame();
        engine::Input::Key(key, true);
        world->Frame(1.f / 60.f);
        engine::Input::Key(key, false);
        RunFrames(1);
    }
    // A tap (press and release over two frames) at a canvas point.
    void TapCanvas(Vec2 canvas) {
        // The scripted pointer works in screen points, so the canvas point has to be converted
        // before it is pressed.
        const Vec2 at = CanvasToScreen(canvas);
        engine::ScriptedInput::Down(0, at);
        RunFrames(1);
        engine::ScriptedInput::Up(0, at);
        RunFrames(1);
    }
    // A level being played with a ball on the field and the cannon firing at it.
    void PlayWithBallsAndBullets() {
        // Set before StartGame, so the run begins on level index 0 whatever the data held.
        data().CurrentLevel = 0;
        play->StartGame();
        play->Canon->TimeImmortal = 1e6f;  // no ball may end the run under the test
        RunSeconds(0.5f);
        // Pressed and left down: there is no matching release here, so the finger is still on the
        // field when the caller goes on to press keys.
        engine::ScriptedInput::DownAtWorld(0, {2.5f, -3.f});
        RunSeconds(3.5f);
        ASSERT_GT(LiveBalls(), 0);
        ASSERT_GT(LiveBullets(), 0);
    }
    int LiveBullets() const {
        std::vector<Bullet*> bullets;
        world->FindObjectsOfType(bullets);
        return static_cast<int>(bullets.size());
    }
    // Everything of the run that moves with its clock.
    struct Snapshot {
        // The defaulted comparison is exact: the same number of balls and bullets, in the same
        // order, with equal floats. A ball that moved by the smallest step, or one that came in,
        // makes two snapshots differ.
        std::vector<Vec2> balls, bullets;
        float timePlay = 0.f;
        int spawned = 0;
        bool operator==(const Snapshot&) const = default;
    };
    // Skips empty slots in the ball list. The spawner's progress is the static counter, so a spawn
    // shows even if its ball were gone by the time of the snapshot.
    Snapshot Take() const {
        Snapshot s;
        for (const auto& b : field->Balls)
            if (b) s.balls.push_back(b->transform().position());
        std::vector<Bullet*> bullets;
        world->FindObjectsOfType(bullets);
        for (const Bullet* b : bullets) s.bullets.push_back(b->transform().position());
        s.timePlay = play->TimePlay();
        s.spawned = ::BallsManager::CurrentBall;
        return s;
    }
    // A freeze has two halves, the play stage's own flag and the engine's time scale. Checking
    // both catches a pause that stops only one of them.
    bool Frozen() const { return play->RunFrozen() && engine::Time::timeScale == 0.f; }
};

// The game status stays PLAYING under the card, so a pause has to be recognised by RunFrozen and
// the time scale and not by the status.
TEST_F(PauseTest, EscapeInPlayFreezesTheRunUnderTheCardAndEscapeAgainResumesIt) {
    PlayWithBallsAndBullets();
    PressKey(engine::KeyCode::Escape);
    ASSERT_TRUE(pause()->IsOpen());
    EXPECT_TRUE(Frozen());
    EXPECT_EQ(play->GameStatus, Status::PLAYING) << "a paused run is still the run being played";
    EXPECT_EQ(play->CurrentGameState(), static_cast<GameState*>(play->PlayUI.Get()))
        << "the HUD stays";

    // Taken once the card is open. RunSeconds goes on stepping frames while the time scale is 0:
    // the run must not move in them, yet the card must still finish its slide, so its transition
    // can't depend on scaled time.
    const Snapshot before = Take();
    RunSeconds(3.f);  // longer than a spawn gap: no ball may come in either
    EXPECT_TRUE(Take() == before) << "balls, bullets, the run clock and the spawner stand still";
    EXPECT_NEAR(GroupX(pause()), 0.f, 1e-3f) << "while the card itself has slid in";
    EXPECT_NEAR(BackdropAlpha(pause()), 0.72f, 1e-3f);

    // The run is released as soon as the card starts to close, not when it has gone: the freeze is
    // checked right after the key, the card's disappearance half a second later.
    PressKey(engine::KeyCode::Escape);
    EXPECT_TRUE(pause()->IsClosing());
    EXPECT_FALSE(play->RunFrozen());
    EXPECT_EQ(engine::Time::timeScale, 1.f);
    RunSeconds(0.5f);
    EXPECT_FALSE(Active(pause()));
    const Snapshot after = Take();
    EXPECT_GT(after.timePlay, before.timePlay);
    EXPECT_FALSE(after.balls == before.balls) << "the balls move on";
}

TEST_F(PauseTest, PPausesAndResumesARunAndDoesNothingElsewhere) {
    // Play has not been called yet, so the menu is up here. The count covers all dialogs, so the
    // quit card may not answer this key either.
    PressKey(engine::KeyCode::P);
    EXPECT_EQ(dialogs().GetNumberActiveDialog(), 0) << "P on the menu does nothing";

    Play();
    PressKey(engine::KeyCode::P);
    EXPECT_TRUE(pause()->IsOpen());
    EXPECT_TRUE(Frozen());
    RunSeconds(0.5f);
    PressKey(engine::KeyCode::P);
    EXPECT_TRUE(pause()->IsClosing());
    EXPECT_FALSE(play->RunFrozen());
    RunSeconds(0.5f);

    // The settings dialog has finished opening when P is pressed, so a refusal comes from another
    // dialog being up and not from a transition.
    dialogs().DialogSetting()->Show();
    RunSeconds(0.4f);
    PressKey(engine::KeyCode::P);
    EXPECT_FALSE(Active(pause())) << "P never pauses over another dialog";
    EXPECT_FALSE(play->RunFrozen());
}

TEST_F(PauseTest, ResumeButtonAndATapBesideTheButtonsResume) {
    Play();
    struct Case {
        const char* how;
        bool onButton;
        Vec2 canvas;
    };
    // The three ways share one run. Each lap pauses it with Escape, lets the card open, resumes,
    // then waits half a second so that the card is gone before the next Escape.
    for (const Case& c : {Case{"the resume button", true, {}},
                          Case{"a tap on the backdrop", false, {360.f, 1180.f}},
                          Case{"a tap on the panel's title", false, {360.f, 860.f}}}) {
        PressKey(engine::KeyCode::Escape);
        RunSeconds(0.5f);
        ASSERT_TRUE(pause()->IsOpen()) << c.how;
        if (c.onButton)
            Click(pause()->ButtonResume);
        else
            TapCanvas(c.canvas);
        EXPECT_TRUE(pause()->IsClosing()) << c.how;
        EXPECT_FALSE(play->RunFrozen()) << c.how;
        EXPECT_EQ(play->GameStatus, Status::PLAYING) << c.how;
        RunSeconds(0.5f);
    }
}

// Leaving by the menu button must differ from losing: the counters get known values first, and a
// loss, a payout or a new record would each move one of them.
TEST_F(PauseTest, MenuAbandonsTheRunWithoutALossAndWithTheRecordIntact) {
    data().FirstDie = true;
    data().NumLose = 3;
    data().HighPercent = 41;
    data().Coin = 0;
    PlayWithBallsAndBullets();
    data().Coin = 500;  // picked up during the run
    // A copy, not a reference, taken after the coins were set. Later changes to the live data
    // leave it alone, so it holds the state just before the pause.
    const DataGame kept = data();
    PressKey(engine::KeyCode::Escape);
    RunSeconds(0.5f);
    Click(pause()->ButtonMenu);
    // The click itself lifts the freeze and sets the status. The menu screen and the emptied field
    // are checked only after a further second.
    EXPECT_FALSE(play->RunFrozen());
    EXPECT_EQ(engine::Time::timeScale, 1.f);
    EXPECT_EQ(play->GameStatus, Status::START);
    RunSeconds(1.f);
    EXPECT_EQ(play->CurrentGameState(), static_cast<GameState*>(play->MenuUI.Get()));
    EXPECT_EQ(LiveBalls(), 0);
    EXPECT_EQ(LiveBullets(), 0);
    EXPECT_EQ(dialogs().GetNumberActiveDialog(), 0) << "no game-over dialog";
    EXPECT_EQ(dialogs().DialogGameOver()->ShowCount(), 0);
    EXPECT_EQ(data().NumLose, kept.NumLose) << "no loss counted";
    EXPECT_EQ(data().Coin, kept.Coin) << "nothing paid";
    EXPECT_EQ(data().CurrentLevel, kept.CurrentLevel);
    EXPECT_EQ(data().HighPercent, kept.HighPercent);
    EXPECT_EQ(data().NumPlay, kept.NumPlay);
    EXPECT_TRUE(data().FirstDie);
    // Looks in the stored text and not in the live data, to show that the save took place and not
    // just that the number is still in memory.
    EXPECT_NE(store.GetString("Kestrony").find("<Coin>500</Coin>"), std::string::npos)
        << "the coins of the abandoned run reach the store";

    // The next run starts as any other.
    play->StartGame();
    // As long as the 0.5 and 3.5 seconds in PlayWithBallsAndBullets, enough for balls to come in.
    // A freeze or a spawner state left over from the abandoned run would keep the field empty.
    RunSeconds(4.f);
    EXPECT_EQ(play->GameStatus, Status::PLAYING);
    EXPECT_GT(LiveBalls(), 0);
}

// Three presses of the same key meet three states: an open dialog, a closing one and none. Only
// the last may pause the run.
TEST_F(PauseTest, BackWithADialogUpClosesItAndNeverPauses) {
    Play();
    dialogs().DialogSetting()->Show();
    RunSeconds(0.4f);
    PressBack();
    EXPECT_TRUE(dialogs().DialogSetting()->IsClosing());
    EXPECT_FALSE(Active(pause()));
    PressBack();  // while it is still closing
    EXPECT_FALSE(Active(pause()));
    EXPECT_FALSE(play->RunFrozen());
    RunSeconds(0.3f);
    PressBack();  // now nothing is up: the run pauses
    EXPECT_TRUE(pause()->IsOpen());
}

TEST_F(PauseTest, NoPauseOutsideARunBeingPlayed) {
    Play();
    // Back could raise either of two cards, the pause card in a run or the quit card on the menu.
    // This wait is neither state, so both are checked.
    play->NextLevel();  // the level-clear wait
    PressBack();
    EXPECT_FALSE(Active(pause()));
    EXPECT_FALSE(Active(quit())) << "the quit card belongs to the main menu only";
    EXPECT_FALSE(play->RunFrozen());
}

// Sends the pair of calls the application gets when it goes to the background and returns. The
// card is looked for after the return.
TEST_F(PauseTest, LosingFocusDuringARunComesBackPaused) {
    Play();
    world->SendApplicationPause(true);
    world->SendApplicationPause(false);
    RunFrames(1);
    EXPECT_TRUE(pause()->IsOpen());
    EXPECT_TRUE(Frozen());
    // Going away again while paused keeps the one card.
    world->SendApplicationPause(true);
    world->SendApplicationPause(false);
    // ShowCount reveals a second Show on a card that is already open, which IsOpen alone would
    // not.
    EXPECT_EQ(pause()->ShowCount(), 1);
    PressBack();
    EXPECT_FALSE(play->RunFrozen());

    // Back on the menu, the same pair of calls must leave the count at 1, the single showing from
    // the run before.
    play->SetGameStatus(Status::START);
    RunSeconds(0.5f);
    world->SendApplicationPause(true);
    world->SendApplicationPause(false);
    RunFrames(1);
    EXPECT_EQ(pause()->ShowCount(), 1) << "the menu comes back as it was";
}

// Every lap opens the card with Back and closes it another way. Ending each lap with no active
// dialog and the status still START shows that closing the card neither quits nor starts a run.
TEST_F(PauseTest, BackOnTheMenuAsksToQuitAndBackOrCancelOrATapBesideCloses) {
    if (!DialogQuit::Available()) GTEST_SKIP() << "a web page has nothing to quit";
    struct Case {
        const char* how;
        int way;  // 0 back key, 1 cancel, 2 tap on the backdrop
    };
    for (const Case& c :
         {Case{"the back key", 0}, Case{"cancel", 1}, Case{"a tap beside the panel", 2}}) {
        PressBack();
        ASSERT_TRUE(quit()->IsOpen()) << c.how;
        RunSeconds(0.5f);
        if (c.way == 0)
            PressBack();
        else if (c.way == 1)
            Click(quit()->ButtonCancel);
        else
            TapCanvas({360.f, 1180.f});
        EXPECT_TRUE(quit()->IsClosing()) << c.how;
        RunSeconds(0.3f);
        EXPECT_EQ(dialogs().GetNumberActiveDialog(), 0) << c.how;
        EXPECT_EQ(play->GameStatus, Status::START) << c.how;
    }
    EXPECT_FALSE(Active(pause()));
}

}  // namespace
