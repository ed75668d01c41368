/*
 * Checks how popups open, close, stack and take input, using the real dialogs of a booted game.
 * Opening fades the backdrop in and slides the panel from the left; closing slides it out to the
 * right and then deactivates it. Many checks fall just before or after such a transition ends, so
 * the waits are tied to the animation lengths: an opening is over within 0.4 seconds and a closing
 * within 0.3.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "DialogFixture.h"
#include "dialogs/DialogDailyMission.h"
#include "dialogs/DialogDailyReward.h"
#include "dialogs/DialogIdleEarn.h"
#include "dialogs/DialogPause.h"
#include "dialogs/DialogQuit.h"
#include "dialogs/DialogRateUs.h"
#include "dialogs/DialogSetting.h"

namespace {

using engine::Vec2;

class PopupTest : public DialogFixture {};

// Asking the manager for a dialog creates it if needed and hands back the same one later, without
// showing it or adding to the active count.
TEST_F(PopupTest, ADialogAskedForTwiceIsOneInstanceListedOnce) {
    DialogLevelClear* first = dialogs().DialogLevelClear();
    DialogLevelClear* second = dialogs().DialogLevelClear();
    EXPECT_EQ(first, second);
    int listed = 0;
    for (const auto& p : dialogs().ListDialogs) listed += p.Get() == first ? 1 : 0;
    EXPECT_EQ(listed, 1);
    EXPECT_EQ(first->transform().parent(), &dialogs().transform());
    EXPECT_FALSE(Active(first)) << "made, never shown";
    EXPECT_EQ(dialogs().GetNumberActiveDialog(), 0);
    EXPECT_NE(static_cast<Popup*>(dialogs().DialogSetting()), static_cast<Popup*>(first));
}

TEST_F(PopupTest, OpeningFadesTheBackdropInAndSlidesThePanelInFromTheLeft) {
    DialogSetting* dialog = dialogs().DialogSetting();
    // Read before Show, which drops the alpha to zero at once.
    const float full = dialog->BackgroundBlur->color().a;
    ASSERT_GT(full, 0.f);
    // The panel rests at x 0, the middle of a 720 wide canvas. Half the canvas plus half the panel
    // puts it just out of view: a 600 wide panel would start at -660.
    const float offscreen = 720.f / 2.f + dialog->Group->width() / 2.f;

    dialog->Show();
    EXPECT_TRUE(Active(dialog));
    EXPECT_FLOAT_EQ(BackdropAlpha(dialog), 0.f);
    EXPECT_FLOAT_EQ(GroupX(dialog), -offscreen) << "just beyond the left edge";
    RunSeconds(0.2f);
    EXPECT_GT(BackdropAlpha(dialog), 0.f);
    EXPECT_LT(BackdropAlpha(dialog), full);
    EXPECT_GT(GroupX(dialog), -offscreen);
    RunSeconds(0.2f);
    EXPECT_FLOAT_EQ(BackdropAlpha(dialog), full);
    EXPECT_FLOAT_EQ(GroupX(dialog), 0.f);
    EXPECT_EQ(dialogs().GetNumberActiveDialog(), 1);
}

// Samples the closing twice: after 0.15 seconds the panel is moving and still active, after 0.3 it
// is gone. The show count and game status prove that closing neither reopens the dialog nor starts
// a run.
TEST_F(PopupTest, ClosingSlidesOutToTheRightThenDeactivatesAndNothingElse) {
    DialogSetting* dialog = dialogs().DialogSetting();
    dialog->Show();
    RunSeconds(0.4f);
    const int shown = dialog->ShowCount();
    dialog->Hide();
    RunSeconds(0.15f);
    EXPECT_TRUE(Active(dialog));
    EXPECT_EQ(dialogs().GetNumberActiveDialog(), 1) << "a closing dialog still counts";
    EXPECT_GT(GroupX(dialog), 0.f);
    RunSeconds(0.15f);
    EXPECT_FALSE(Active(dialog));
    EXPECT_FLOAT_EQ(GroupX(dialog), 720.f / 2.f + dialog->Group->width() / 2.f);
    EXPECT_FLOAT_EQ(BackdropAlpha(dialog), 0.f);
    EXPECT_EQ(dialogs().GetNumberActiveDialog(), 0);
    EXPECT_EQ(dialog->ShowCount(), shown);
    EXPECT_EQ(play->GameStatus, Status::START);
}

// The hide comes midway through the opening, and the second that follows is long enough for a
// leftover completion to have paid the bonus.
TEST_F(PopupTest, HidingDuringTheOpeningSkipsItsCompletion) {
    data().CurrentLevel = 1;
    const int coins = data().Coin;
    DialogLevelClear* dialog = dialogs().DialogLevelClear();
    dialog->Show();
    RunSeconds(0.2f);
    dialog->Hide();
    RunSeconds(1.f);
    EXPECT_FALSE(Active(dialog));
    EXPECT_EQ(data().Coin, coins) << "the bonus waits for an opening that never ended";
}

// Each finished opening of this dialog pays 50 coins, so the balance counts completions: 50 more
// after the first, 100 after the second.
TEST_F(PopupTest, ShowingAnOpenDialogAgainRestartsBothTransitions) {
    data().CurrentLevel = 1;
    const int coins = data().Coin;
    DialogLevelClear* dialog = dialogs().DialogLevelClear();
    dialog->Show();
    RunSeconds(0.5f);
    ASSERT_EQ(data().Coin, coins + 50);
    dialog->Show();
    EXPECT_FLOAT_EQ(BackdropAlpha(dialog), 0.f);
    EXPECT_LT(GroupX(dialog), -300.f);
    RunSeconds(0.5f);
    EXPECT_EQ(data().Coin, coins + 100) << "OnShowComplete ran again";
}

// The dialog is shown again 0.1 seconds into its closing, before it deactivates. The half second
// after that runs past the old closing's end, so a deactivation left pending would be caught.
TEST_F(PopupTest, ADialogReopenedWhileClosingStaysOpen) {
    DialogSetting* dialog = dialogs().DialogSetting();
    dialog->Show();
    RunSeconds(0.4f);
    dialog->Hide();
    RunSeconds(0.1f);
    dialog->Show();
    RunSeconds(0.5f);
    EXPECT_TRUE(dialog->IsOpen());
    EXPECT_FLOAT_EQ(GroupX(dialog), 0.f);
}

// Draw order follows the sibling index, so each Show must move its dialog above the others.
// Showing one twice reorders it but doesn't count it twice.
TEST_F(PopupTest, ALaterDialogDrawsAboveAndHideAllClosesEveryOpenOne) {
    DialogSetting* setting = dialogs().DialogSetting();
    DialogRateUs* rate = dialogs().DialogRateUs();
    rate->Show();
    setting->Show();
    EXPECT_GT(setting->transform().GetSiblingIndex(), rate->transform().GetSiblingIndex());
    rate->Show();
    EXPECT_GT(rate->transform().GetSiblingIndex(), setting->transform().GetSiblingIndex());
    EXPECT_EQ(dialogs().TopmostOpenDialog(), rate);
    EXPECT_EQ(dialogs().GetNumberActiveDialog(), 2);
    dialogs().HideAllDialog();
    RunSeconds(0.3f);
    EXPECT_EQ(dialogs().GetNumberActiveDialog(), 0);
}

// The opening takes 0.35 seconds and the line stays 0.5 more, so the close is due at 0.85. The
// checks at 0.8 and 0.9 bracket it.
TEST_F(PopupTest, ToastShowsItsLineHalfASecondAfterOpeningThenCloses) {
    Toast* toast = dialogs().Toast();
    toast->Show("Coming soon");
    EXPECT_EQ(TextOf(toast->Text), "Coming soon");
    RunSeconds(0.35f + 0.45f);
    EXPECT_TRUE(toast->IsOpen());
    RunSeconds(0.1f);
    EXPECT_TRUE(toast->IsClosing());
    RunSeconds(0.3f);
    EXPECT_FALSE(Active(toast));
}

// The first close would fall due at 0.85 seconds, just 0.15 into the second showing. The second
// starts at 0.7 and is due to close at 1.55, so the check at 1.5 must find it open.
TEST_F(PopupTest, AToastShownAgainKeepsItsFullTime) {
    Toast* toast = dialogs().Toast();
    toast->Show("one");
    RunSeconds(0.7f);
    toast->Show("two");
    RunSeconds(0.35f + 0.45f);
    EXPECT_TRUE(toast->IsOpen()) << "the first toast's close was dropped";
    EXPECT_EQ(TextOf(toast->Text), "two");
}

// Both presses happen within a few frames of 0.4 seconds, while the toast is still up. A run
// starts on the press, so the status is read before the release.
TEST_F(PopupTest, AToastTakesPressesOnItselfOnly) {
    Toast* toast = dialogs().Toast();
    toast->Show("Coming soon");
    RunSeconds(0.4f);
    const Vec2 onToast = CanvasToScreen(toast->Group->worldRect().center());
    engine::ScriptedInput::Down(0, onToast);
    RunFrames(2);
    EXPECT_EQ(play->GameStatus, Status::START);
    engine::ScriptedInput::Up(0, onToast);
    RunFrames(1);
    const Vec2 beside = CanvasToScreen({360.f, 420.f});
    engine::ScriptedInput::Down(0, beside);
    RunFrames(2);
    EXPECT_EQ(play->GameStatus, Status::PLAYING) << "the menu still takes the rest of the screen";
    engine::ScriptedInput::Up(0, beside);
    RunFrames(1);
}

TEST_F(PopupTest, BackClosesTheTopmostOpenDialogOnly) {
    DialogSetting* below = dialogs().DialogSetting();
    DialogRateUs* top = dialogs().DialogRateUs();
    below->Show();
    top->Show();
    RunSeconds(0.4f);
    PressBack();
    EXPECT_TRUE(top->IsClosing());
    EXPECT_TRUE(below->IsOpen());
    PressBack();  // the closing one is passed over
    EXPECT_TRUE(below->IsClosing());
    RunSeconds(0.3f);
    EXPECT_EQ(dialogs().GetNumberActiveDialog(), 0);
    // Nothing open: the key reaches the menu below, which asks to quit where the game can.
    PressBack();
    const int quitCard = DialogQuit::Available() ? 1 : 0;
    EXPECT_EQ(dialogs().GetNumberActiveDialog(), quitCard);
    EXPECT_EQ(dialogs().DialogQuit()->IsOpen(), quitCard == 1);
    EXPECT_EQ(play->GameStatus, Status::START);
    EXPECT_EQ(play->CurrentGameState(), static_cast<GameState*>(play->MenuUI.Get()));
}

// The second half repeats the press at the same point with the dialog gone. Without it, the first
// half would also pass if that point missed the start control.
TEST_F(PopupTest, PressesOnAnOpenDialogNeverReachTheMenuBehindIt) {
    const Vec2 middle = CanvasToScreen({360.f, 640.f});
    dialogs().DialogSetting()->Show();
    RunSeconds(0.4f);
    engine::ScriptedInput::Down(0, middle);
    RunFrames(2);
    engine::ScriptedInput::Up(0, middle);
    RunFrames(2);
    EXPECT_EQ(play->GameStatus, Status::START) << "the menu's start control lies under the dialog";

    dialogs().DialogSetting()->Hide();
    RunSeconds(0.3f);
    engine::ScriptedInput::Down(0, middle);
    RunFrames(2);
    EXPECT_EQ(play->GameStatus, Status::PLAYING)
        << "the same press without the dialog starts the run";
    engine::ScriptedInput::Up(0, middle);
    RunFrames(1);
}

// The pointer is held 2 units to the right of the cannon for half a second, which gives a press
// that got through time to move it or make it fire.
TEST_F(PopupTest, PressesOnAnOpenDialogNeverReachThePlayField) {
    Play();
    RunSeconds(0.6f);
    const float x = play->Canon->transform().position().x;
    dialogs().DialogSetting()->Show();
    RunSeconds(0.4f);
    engine::ScriptedInput::DownAtWorld(0, {x + 2.f, -3.f});
    RunSeconds(0.5f);
    EXPECT_FLOAT_EQ(play->Canon->transform().position().x, x);
    EXPECT_FALSE(play->Canon->Shooting());
    engine::ScriptedInput::UpAtWorld(0, {x + 2.f, -3.f});
    RunFrames(1);
}

TEST_F(PopupTest, MouseAndTouchBothPressDialogButtons) {
    for (engine::Input::Source source :
         {engine::Input::Source::Mouse, engine::Input::Source::Touch}) {
        DialogSetting* dialog = dialogs().DialogSetting();
        dialog->Show();
        RunSeconds(0.4f);
        const Vec2 at = CanvasToScreen(
            engine::ui::RectTransform::Of(dialog->ButtonClose->gameObject())->worldRect().center());
        // Feeds the input layer directly, because Click goes to the event system and carries no
        // mouse or touch source. Press and release each get a frame of their own.
        engine::Input::BeginFrame();
        engine::Input::PointerDown(source, 1, at);
        world->Frame(1.f / 60.f);
        engine::Input::BeginFrame();
        engine::Input::PointerUp(source, 1, at);
        world->Frame(1.f / 60.f);
        RunFrames(1);
        EXPECT_TRUE(dialog->IsClosing()) << static_cast<int>(source);
        RunSeconds(0.3f);
    }
}

// Every dialog's ribbon title is in capitals, like the others beside it.
TEST_F(PopupTest, EveryRibbonTitleIsInCapitals) {
    const Popup* made[] = {dialogs().DialogLevelClear(),  dialogs().DialogSecondChance(),
                           dialogs().DialogGameOver(),    dialogs().DialogIdleEarn(),
                           dialogs().DialogDailyReward(), dialogs().DialogSetting(),
                           dialogs().DialogRateUs(),      dialogs().DialogDailyMission(),
                           dialogs().DialogPause(),       dialogs().DialogQuit()};
    int titles = 0;
    for (const Popup* dialog : made) {
        ASSERT_NE(dialog, nullptr);
        std::vector<engine::ui::Text*> texts;
        // These dialogs were made but never shown, so the search has to include inactive objects.
        dialog->gameObject()->GetComponentsInChildren<engine::ui::Text>(texts, true);
        for (const engine::ui::Text* text : texts) {
            // A ribbon's text sits two levels below the object named Title; other texts are
            // skipped.
            const engine::GameObject* box = text->gameObject()->parent();
            const engine::GameObject* ribbon = box ? box->parent() : nullptr;
            if (!ribbon || ribbon->name != "Title") continue;
            ++titles;
            std::string upper = text->text();
            for (char& c : upper)
                c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            EXPECT_EQ(text->text(), upper) << dialog->gameObject()->name;
        }
    }
    // Keeps the test from passing with nothing compared, as it would if no object were named
    // Title.
    EXPECT_GE(titles, 10);
}

}  // namespace
