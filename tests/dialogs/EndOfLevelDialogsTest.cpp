/*
 * Takes the booted game to the end of a level and checks the dialogs that follow: level clear,
 * game over and second chance. Each test class has a helper, ClearLevel, Lose or Offer, that sets
 * up and plays the run and returns the dialog. After a loss, the ad service's testNoAdAvailable
 * decides between the last two, and the LocalServicesConfig choice decides how a video ends. Much
 * of what is tested is timing, so the length and order of the waits matter: payment, text changes
 * and closing each happen at their own moment.
 */
#include <gtest/gtest.h>

#include <set>

#include "DialogFixture.h"
#include "data/GameColor.h"
#include "dialogs/DialogRateUs.h"
#include "services/LocalServicesConfig.h"

namespace {

class DialogLevelClearTest : public DialogFixture {
  protected:
    // Clears the level being played as the play field reports it, then waits out the pause.
    DialogLevelClear* ClearLevel() {
        play->StartGame();
        play->NextLevel();
        // The wait ends while the dialog is still opening, so a test that needs the bonus paid or
        // the opening finished has to run on by itself.
        RunSeconds(1.5f);
        return dialogs().DialogLevelClear();
    }
    // The confetti pieces now under the dialog layer (everything there that is not a dialog).
    int Confetti() const {
        int n = 0;
        // Pieces still waiting for their delay are inactive but count; those marked for
        // destruction may still hang in the hierarchy and must not.
        for (engine::Transform* child : dialogs().transform().children())
            if (!child->gameObject()->GetComponent<Popup>() && !child->gameObject()->destroying())
                ++n;
        return n;
    }
};

TEST_F(DialogLevelClearTest, ClearingLevelOnePaysFiftyWhenTheOpeningEndsAndFlipsOneToTwo) {
    // Levels are stored from zero, so CurrentLevel 0 is the level shown as 1.
    data().CurrentLevel = 0;
    const int coins = data().Coin;
    DialogLevelClear* dialog = ClearLevel();
    ASSERT_EQ(dialog->ShowCount(), 1);
    EXPECT_EQ(TextOf(dialog->TextLevel), "1");
    EXPECT_EQ(TextOf(dialog->TextCoinBonus), "50");
    EXPECT_EQ(data().Coin, coins) << "nothing paid while opening";
    RunSeconds(0.3f);
    EXPECT_EQ(data().Coin, coins);
    // The payment falls between 0.3 and 0.4 seconds after the pause, so these two waits pin it
    // from both sides.
    RunSeconds(0.1f);
    EXPECT_EQ(data().Coin, coins + 50);
    EXPECT_EQ(TextOf(dialog->TextLevel), "1") << "the number first slides out";
    RunSeconds(0.4f);
    EXPECT_EQ(TextOf(dialog->TextLevel), "2");
    RunSeconds(0.4f);
    EXPECT_NEAR(dialog->TextLevel->transform().localPosition().x, 0.f, 1e-3f) << "and back in";
    RunSeconds(2.f);
    EXPECT_EQ(data().Coin, coins + 50) << "paid once per opening";
}

TEST_F(DialogLevelClearTest, TheBonusIsFiftyTimesFirePowerTruncated) {
    struct Case {
        float power;
        int bonus;
    };
    // 50 × 1.25 is 62.5 and pays 62; 50 × 2.09 is 104.5 and pays 104, so the fraction is dropped
    // and not rounded.
    for (const Case& c : {Case{1.f, 50}, Case{1.25f, 62}, Case{2.09f, 104}}) {
        data().FirePower = c.power;
        data().CurrentLevel = 3;
        DialogLevelClear* dialog = dialogs().DialogLevelClear();
        const int coins = data().Coin;
        dialog->Show();
        RunSeconds(0.4f);
        EXPECT_EQ(dialog->CoinBonus(), c.bonus) << c.power;
        EXPECT_EQ(data().Coin, coins + c.bonus) << c.power;
        dialog->Hide();
        RunSeconds(0.3f);
    }
}

TEST_F(DialogLevelClearTest,
       SixtyConfettiPiecesInThePaletteFallAboveTheDialogAndAreGoneAfterTheirFall) {
    data().CurrentLevel = 2;
    DialogLevelClear* dialog = dialogs().DialogLevelClear();
    dialog->Show();
    // The pieces are all made inside Show, before a frame has run, which is why the checks below
    // still find them inactive and at their starting height.
    ASSERT_EQ(Confetti(), DialogLevelClear::kConfettiCount);
    const std::set<uint32_t> palette = [] {
        std::set<uint32_t> s;
        for (const engine::Color& c : GameColor::GAME_COLOR) s.insert(c.ToRGBA8());
        return s;
    }();
    for (engine::Transform* child : dialogs().transform().children()) {
        auto* image = child->gameObject()->GetComponent<engine::ui::Image>();
        if (child->gameObject()->GetComponent<Popup>() || !image) continue;
        EXPECT_FALSE(child->gameObject()->activeSelf()) << "each waits for its delay";
        EXPECT_EQ(palette.count(image->color().ToRGBA8()), 1u);
        EXPECT_GT(child->GetSiblingIndex(), dialog->transform().GetSiblingIndex())
            << "drawn above the dialog";
        EXPECT_FLOAT_EQ(child->localPosition().y, 640.f + 20.f);
    }
    RunSeconds(1.2f);
    EXPECT_GT(Confetti(), 0);
    // That makes 2.7 seconds since Show, by which time the longest delay plus fall must be over.
    RunSeconds(1.5f);
    EXPECT_EQ(Confetti(), 0);
}

TEST_F(DialogLevelClearTest, ContinueGoesBackToTheMenuWithANewBackground) {
    data().CurrentLevel = 0;
    DialogLevelClear* dialog = ClearLevel();
    RunSeconds(0.5f);
    // Kept for comparing addresses; the old background may be gone after the change, so do not
    // follow this pointer later.
    engine::GameObject* background = play->Background.Get();
    Click(dialog->ButtonContinue);
    EXPECT_TRUE(dialog->IsClosing());
    EXPECT_EQ(play->GameStatus, Status::START);
    EXPECT_EQ(play->CurrentGameState(), static_cast<GameState*>(play->MenuUI.Get()));
    RunFrames(1);
    EXPECT_NE(play->Background.Get(), background);
    RunSeconds(0.3f);
    EXPECT_EQ(dialogs().GetNumberActiveDialog(), 0) << "no rating prompt before the seventh level";
}

TEST_F(DialogLevelClearTest, TheRatingPromptOpensOnceAfterTheSeventhClear) {
    // Index 6 is the seventh level. Continue opens the prompt and sets RateUs, which keeps it from
    // opening the next time.
    data().CurrentLevel = 6;
    DialogLevelClear* dialog = ClearLevel();
    RunSeconds(0.5f);
    dialog->Continue();
    EXPECT_TRUE(data().RateUs);
    DialogRateUs* rate = dialogs().DialogRateUs();
    EXPECT_TRUE(rate->IsOpen());
    rate->Hide();
    RunSeconds(0.3f);

    data().CurrentLevel = 6;  // the same clear again, with the flag now set
    ClearLevel();
    RunSeconds(0.5f);
    const int offers = rate->ShowCount();
    dialog->Continue();
    EXPECT_EQ(rate->ShowCount(), offers);
}

TEST_F(DialogLevelClearTest, BackActsAsContinue) {
    data().CurrentLevel = 0;
    DialogLevelClear* dialog = ClearLevel();
    RunSeconds(0.5f);
    PressBack();
    EXPECT_TRUE(dialog->IsClosing());
    EXPECT_EQ(play->GameStatus, Status::START);
}

class DialogGameOverTest : public DialogFixture {
  protected:
    // A normal run lost with `collected` coins at `percent` of the level.
    DialogGameOver* Lose(int level, int percent, int collected) {
        // FirstDie is set and ads are withheld so that GameOver leads straight to the game-over
        // dialog; Offer below uses the same flag with ads available and gets the second chance
        // instead.
        data().CurrentLevel = level;
        data().FirstDie = true;
        ads().testNoAdAvailable = true;  // no second chance
        Play();
        play->CurrentCoin = collected;
        play->PlayUI->Score = percent;
        play->GameOver();
        // Put back once the dialog has been chosen, so that the X2 button has a video to play.
        ads().testNoAdAvailable = false;
        return dialogs().DialogGameOver();
    }
};

TEST_F(DialogGameOverTest, TheConsolationBonusGoesIntoTheTallyOnly) {
    struct Case {
        int level, bonus;
    };
    // Both cases fit two coins for each level counted from one: index 0 gives 2, index 9 gives 20,
    // for tallies of 7 and 25.
    for (const Case& c : {Case{0, 2}, Case{9, 20}}) {
        const int coins = data().Coin;
        DialogGameOver* dialog = Lose(c.level, 40, 5);
        EXPECT_EQ(play->CurrentCoin, 5 + c.bonus) << c.level;
        EXPECT_EQ(TextOf(dialog->TextCoin), std::to_string(5 + c.bonus));
        EXPECT_EQ(data().Coin, coins);
        dialog->Continue();
        RunSeconds(2.f);
        EXPECT_EQ(data().Coin, coins) << "continue pays nothing";
        EXPECT_EQ(play->GameStatus, Status::START);
    }
}

TEST_F(DialogGameOverTest, ThePercentageAndTheBestOneAreShown) {
    data().HighPercent = 70;
    DialogGameOver* dialog = Lose(3, 45, 0);
    EXPECT_EQ(TextOf(dialog->TextScore), "45%");
    EXPECT_EQ(TextOf(dialog->TextHightScore), "70%");
    EXPECT_EQ(data().HighPercent, 70) << "a lower percentage leaves the best";
    dialog->Continue();
    RunSeconds(0.5f);
    // The same dialog object serves the second loss, so the earlier pointer shows the new texts.
    Lose(3, 85, 0);
    EXPECT_EQ(data().HighPercent, 85);
    EXPECT_EQ(TextOf(dialog->TextHightScore), "85%");
}

TEST_F(DialogGameOverTest, SurvivalShowsScoresWithoutBonusOrPercent) {
    // Survival is set before Lose starts the run. The score is then plain points, and level index
    // 9, worth 20 coins in a normal run, adds nothing to the 7.
    play->SurvivalMode = true;
    data().HighScore = 9000;
    DialogGameOver* dialog = Lose(9, 12345, 7);
    EXPECT_EQ(play->CurrentCoin, 7);
    EXPECT_EQ(TextOf(dialog->TextScore), "12,345");
    EXPECT_EQ(TextOf(dialog->TextHightScore), "12,345");
    EXPECT_EQ(data().HighScore, 12345);
    EXPECT_EQ(TextOf(dialog->TextCoin), "7");
}

TEST_F(DialogGameOverTest, X2CreditsTheWholeTallyOnceThroughTheFlyingCoins) {
    const int coins = data().Coin;
    DialogGameOver* dialog = Lose(9, 40, 5);
    RunSeconds(0.5f);
    Click(dialog->ButtonX2Coin);
    Click(dialog->ButtonX2Coin);  // pressed twice before the reward: one video
    EXPECT_TRUE(dialog->IsOpen()) << "the reward comes a frame after the video";
    RunFrames(2);
    EXPECT_TRUE(dialog->IsClosing());
    EXPECT_EQ(play->GameStatus, Status::START);
    EXPECT_EQ(data().Coin, coins) << "the coins are still flying";
    RunSeconds(1.5f);
    // The tally is 5 collected plus the bonus of 20 for level index 9; the further second below
    // would reveal a late second credit.
    EXPECT_EQ(data().Coin, coins + 25);
    RunSeconds(1.f);
    EXPECT_EQ(data().Coin, coins + 25);
    EXPECT_EQ(ads().VideosShown(), 2);
}

TEST_F(DialogGameOverTest, AVideoSkippedOrFailedLeavesTheDialogAsItWas) {
    for (LocalServicesConfig::Choice choice :
         {LocalServicesConfig::Choice::Close, LocalServicesConfig::Choice::Fail}) {
        const int coins = data().Coin;
        DialogGameOver* dialog = Lose(4, 40, 5);
        RunSeconds(0.5f);
        LocalServicesConfig::Current().choice = choice;
        Click(dialog->ButtonX2Coin);
        RunSeconds(2.f);
        EXPECT_TRUE(dialog->IsOpen());
        EXPECT_EQ(play->GameStatus, Status::GAMEOVER);
        EXPECT_EQ(data().Coin, coins);
        LocalServicesConfig::Current().choice = LocalServicesConfig::Choice::Watch;
        dialog->Continue();
        RunSeconds(0.5f);
    }
}

TEST_F(DialogGameOverTest, BackActsAsContinueAndTheClosingDialogTakesNoMorePresses) {
    DialogGameOver* dialog = Lose(2, 30, 0);
    RunSeconds(0.5f);
    PressBack();
    EXPECT_TRUE(dialog->IsClosing());
    EXPECT_EQ(play->GameStatus, Status::START);
    // The dialog is still closing, so its button can still be aimed at; two frames are what a
    // reward needs in the X2 test.
    Click(dialog->ButtonX2Coin);
    RunFrames(2);
    EXPECT_EQ(ads().VideosShown(), 0);
}

class DialogSecondChanceTest : public DialogFixture {
  protected:
    DialogSecondChance* Offer() {
        data().CurrentLevel = 2;
        data().FirstDie = true;
        ads().testNoAdAvailable = false;
        Play();
        play->PlayUI->Score = 60;
        play->GameOver();
        DialogSecondChance* dialog = dialogs().DialogSecondChance();
        EXPECT_EQ(dialog->ShowCount(), 1);
        return dialog;
    }
};

TEST_F(DialogSecondChanceTest, TheCountdownShowsFourFirstAndEndsInTheGameOverDialog) {
    DialogSecondChance* dialog = Offer();
    // One frame takes the time just below 5, and the text drops the fraction: 4.98 shows 4, and a
    // second later 3.98 shows 3.
    RunFrames(1);
    EXPECT_EQ(TextOf(dialog->TextTime), "4");
    RunSeconds(1.f);
    EXPECT_EQ(TextOf(dialog->TextTime), "3");
    RunSeconds(3.f);
    EXPECT_EQ(TextOf(dialog->TextTime), "0");
    EXPECT_FALSE(dialog->Ended());
    EXPECT_EQ(dialogs().DialogGameOver()->ShowCount(), 0);
    // Until the time reaches 0, within a frame of five seconds.
    int frames = 0;
    while (!dialog->Ended() && frames < 120) {
        RunFrames(1);
        ++frames;
    }
    // At 60 frames a second the countdown lasts 300; 1 + 60 + 180 have run, which leaves 59, give
    // or take one for float rounding.
    EXPECT_LE(std::abs(frames - 59), 1);
    EXPECT_FLOAT_EQ(dialog->TimeLeft(), 0.f);
    EXPECT_TRUE(dialog->IsClosing());
    EXPECT_EQ(dialogs().DialogGameOver()->ShowCount(), 1);
    EXPECT_EQ(play->GameStatus, Status::GAMEOVER);
}

TEST_F(DialogSecondChanceTest, TheVideoResumesTheRunAndStopsTheCountdown) {
    DialogSecondChance* dialog = Offer();
    RunSeconds(1.f);
    Click(dialog->ButtonSecondChance);
    RunFrames(2);
    EXPECT_TRUE(dialog->Ended());
    EXPECT_TRUE(dialog->IsClosing());
    EXPECT_EQ(play->GameStatus, Status::PLAYING);
    EXPECT_FLOAT_EQ(play->Canon->TimeImmortal, 3.f);
    // Longer than the four seconds that were left, so a countdown still running would have opened
    // the game-over dialog by now.
    RunSeconds(5.f);
    EXPECT_EQ(dialogs().DialogGameOver()->ShowCount(), 0);
}

TEST_F(DialogSecondChanceTest, AVideoWithoutRewardLetsTheCountdownRunOn) {
    DialogSecondChance* dialog = Offer();
    RunSeconds(1.f);
    LocalServicesConfig::Current().choice = LocalServicesConfig::Choice::Close;
    Click(dialog->ButtonSecondChance);
    RunSeconds(1.f);
    EXPECT_FALSE(dialog->Ended());
    EXPECT_EQ(TextOf(dialog->TextTime), "2");
    // 1 + 1 + 3.1 seconds is just past five: the unrewarded video neither stopped the countdown
    // nor gave time back.
    RunSeconds(3.1f);
    EXPECT_EQ(dialogs().DialogGameOver()->ShowCount(), 1);
}

TEST_F(DialogSecondChanceTest, ARewardArrivingAfterTheTimeRanOutIsIgnored) {
    DialogSecondChance* dialog = Offer();
    while (dialog->TimeLeft() > 1.f / 60.f + 1e-4f) RunFrames(1);
    dialog->SecondChance();  // the video is on its way when the time runs out
    // The time runs out within these frames, and a reward that comes afterwards must not resume
    // the run.
    RunFrames(3);
    EXPECT_TRUE(dialog->Ended());
    EXPECT_EQ(dialogs().DialogGameOver()->ShowCount(), 1);
    EXPECT_EQ(play->GameStatus, Status::GAMEOVER);
}

TEST_F(DialogSecondChanceTest, BackEndsTheCountdownAtOnce) {
    DialogSecondChance* dialog = Offer();
    RunSeconds(0.5f);
    PressBack();
    EXPECT_TRUE(dialog->Ended());
    EXPECT_EQ(dialogs().DialogGameOver()->ShowCount(), 1);
    // The press opens this dialog while the key is still being handled; were the key passed on,
    // Back would act here as Continue and close it too.
    EXPECT_TRUE(dialogs().DialogGameOver()->IsOpen());
    EXPECT_TRUE(dialog->IsClosing()) << "only the topmost dialog took the key";
}

}  // namespace
