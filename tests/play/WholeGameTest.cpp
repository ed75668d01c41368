// Whole-game scenarios: the real stages headless, a fixed seed, touches on the screen (the
// bot's or scripted), and what the record, the status and the screens show afterwards.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "play/AutoPlayFixture.h"

namespace {

using engine::ScriptedInput;
using engine::Vec2;

class WholeGameTest : public AutoPlayFixture {
  protected:
    // The middle of the screen, over the menu's swipe-to-play control.
    static Vec2 ScreenCentre() {
        return {static_cast<float>(engine::Screen::width) * 0.5f,
                static_cast<float>(engine::Screen::height) * 0.45f};
    }
    bool Playing() const { return play->GameStatus == Status::PLAYING; }
    bool BackInTheMenu() const {
        return play->GameStatus == Status::START && dialogs().GetNumberActiveDialog() == 0;
    }
};

TEST_F(WholeGameTest, TheBotClearsLevelOneAndTheSavedRecordShowsIt) {
    StartBot();
    int planned = 0;
    ASSERT_TRUE(RunUntil(
        [&] {
            if (Playing() && planned == 0) planned = BallsManager::TotalBallInLevel;
            return play->GameStatus == Status::WAIT;
        },
        120.f))
        << "level 1 is cleared within two minutes of play";
    // The level-clear dialog pays its bonus; the bot taps continue and is back in the menu.
    ASSERT_TRUE(RunUntil([&] { return BackInTheMenu(); }, 10.f));
    EXPECT_EQ(Shown<DialogLevelClear>(), 1);
    const int picked = play->CurrentCoin;  // in play and in the wait after the clear
    EXPECT_GT(picked, 0) << "the bot walks over coins";

    // Going to the background saves the record.
    world->SendApplicationPause(true);
    const DataGame stored = Stored();
    EXPECT_EQ(stored.CurrentLevel, 1);
    EXPECT_EQ(stored.Coin, picked + 50) << "the coins picked up and 50 x fire power";
    EXPECT_EQ(stored.NumBallShoot, planned) << "every ball the plan made appear burst";
    EXPECT_EQ(stored.NumPlay, 1);
    EXPECT_EQ(stored.NumLose, 0);
    EXPECT_EQ(stored.HighPercent, 0);
}

TEST_F(WholeGameTest, ThePercentClimbsTo99AndShows100OnlyAtTheClear) {
    StartBot();
    int last = 0, seen99 = 0;
    bool fell = false, fullWhilePlaying = false;
    ASSERT_TRUE(RunUntil(
        [&] {
            if (!Playing()) return play->GameStatus == Status::WAIT;
            const int percent = play->PlayUI->Score;
            fell = fell || percent < last;
            fullWhilePlaying = fullWhilePlaying || percent >= 100;
            seen99 += percent == 99;
            last = percent;
            return false;
        },
        120.f));
    EXPECT_FALSE(fell) << "the percent never goes back";
    EXPECT_FALSE(fullWhilePlaying);
    EXPECT_GT(seen99, 0) << "99 is shown while the last balls are still in play";
    EXPECT_EQ(play->PlayUI->Score, 100);
    EXPECT_EQ(play->PlayUI->TextScore->text(), "100%");
}

TEST_F(WholeGameTest, AStillCannonUnderFallingBallsLosesOnceAndContinueLeadsToTheMenu) {
    Run(1.f);  // the daily reward of a new record comes and goes
    ASSERT_TRUE(BackInTheMenu());
    // A press on the swipe-to-play control starts the run; the finger comes off at once, so the
    // cannon neither moves nor fires.
    ScriptedInput::Down(0, ScreenCentre());
    Frame();
    ScriptedInput::Up(0, ScreenCentre());
    Frame();
    ASSERT_TRUE(Playing());
    Run(0.5f);
    const float x = play->Canon->transform().position().x;
    ASSERT_TRUE(RunUntil([&] { return play->GameStatus == Status::GAMEOVER; }, 90.f))
        << "a bouncing ball comes down on the cannon";
    EXPECT_FLOAT_EQ(play->Canon->transform().position().x, x);
    EXPECT_EQ(Shown<DialogSecondChance>(), 0) << "no offer on a player's first loss";
    EXPECT_EQ(Shown<DialogGameOver>(), 1);
    EXPECT_EQ(data().NumLose, 1);
    EXPECT_TRUE(data().FirstDie);
    EXPECT_TRUE(play->Tutorial);

    // The balls stay frozen where they are, some of them over the cannon: nothing more happens.
    Run(2.f);
    EXPECT_EQ(Shown<DialogGameOver>(), 1);
    EXPECT_EQ(data().NumLose, 1);
    EXPECT_GT(LiveBalls(), 0);

    ASSERT_TRUE(ScreenTaps::Tap(Made<DialogGameOver>()->ButtonContinue.Get(), 0));
    Run(0.6f);
    EXPECT_EQ(play->GameStatus, Status::START);
    EXPECT_EQ(LiveBalls(), 0) << "the field is cleared";
    Run(8.f);
    EXPECT_EQ(LiveBalls(), 0) << "the level generator spawns no more";
    EXPECT_EQ(Shown<DialogGameOver>(), 1);
    EXPECT_EQ(data().NumLose, 1);
}

TEST_F(WholeGameTest, ASecondChanceFreezesABallSlidingInAndTheVideoLetsItFinishItsSlide) {
    data().CurrentLevel = 2;
    data().FirstDie = true;
    // The finger stays where it pressed (the middle): balls slide in to the sides, clear of the
    // cannon's bullets.
    AutoPlayer::Options options;
    options.steer = false;
    StartBot(options);
    Ball* ball = nullptr;
    ASSERT_TRUE(RunUntil(
        [&] {
            for (const engine::Ref<Ball>& b : field->Balls)
                if (b && b->CircleCollider2D->isTrigger()) ball = b.Get();
            return ball != nullptr;
        },
        20.f));
    const engine::Ref<Ball> sliding(ball);
    const float entered = sliding->transform().position().x;
    Run(0.3f);
    ASSERT_TRUE(sliding);
    const float frozen = sliding->transform().position().x;
    EXPECT_NE(frozen, entered) << "it is on its way in";
    // Half the level shown done (the offer's condition), and the cannon is hit.
    play->PlayUI->SetPercent(60);
    play->GameOver();
    ASSERT_EQ(Shown<DialogSecondChance>(), 1);
    Run(0.3f);
    ASSERT_TRUE(sliding);
    EXPECT_FLOAT_EQ(sliding->transform().position().x, frozen) << "frozen during the offer";

    // The bot watches the video; the run goes on with the cannon protected, and the slide
    // ends where it was going.
    ASSERT_TRUE(RunUntil([&] { return Playing(); }, 3.f));
    EXPECT_GT(play->Canon->TimeImmortal, 2.5f);
    ASSERT_TRUE(RunUntil([&] { return !sliding || !sliding->CircleCollider2D->isTrigger(); }, 1.f));
    ASSERT_TRUE(sliding);
    const float h = field->HorzExtent;
    const float end = std::min(2.f * h / 3.f, h - sliding->WorldRadius());
    EXPECT_NEAR(std::fabs(sliding->transform().position().x), end, 0.01f);
    EXPECT_FALSE(sliding->CircleCollider2D->isTrigger()) << "in physics play after the slide";
    EXPECT_FLOAT_EQ(sliding->Rigidbody2D->gravityScale(), 0.7f);
    EXPECT_TRUE(play->Shield->activeSelf());
    EXPECT_EQ(Shown<DialogGameOver>(), 0);
}

TEST_F(WholeGameTest, BetweenRunsTheBotBuysTheCheaperAffordableUpgradeThroughTheMenu) {
    Run(1.f);
    data().Coin = 45;
    data().CoinUpgradePower = 22.f;  // speed 20, power 22
    StartBot();
    ASSERT_TRUE(RunUntil([&] { return Playing(); }, 5.f));
    // Speed at 20 (25 left), then speed again at 22 over power at 22 (3 left).
    EXPECT_EQ(data().FireSpeed, 7);
    EXPECT_FLOAT_EQ(data().FirePower, 1.f);
    EXPECT_EQ(data().Coin, 3);
    EXPECT_FLOAT_EQ(data().CoinUpgradeSpeed, 24.2f);
    EXPECT_EQ(bot->coinsSpent(), 42);
    EXPECT_EQ(play->Canon->FireSpeed, 7.f) << "the run is played with what was bought";
}

TEST_F(WholeGameTest, TheSameSeedPlaysTheSameGame) {
    auto playMinute = [this] {
        StartBot();
        Run(50.f);
        bot->Finish();
        const std::vector<char>& text = bot->report().text();
        return std::string(text.begin(), text.end()) + " coins " + std::to_string(data().Coin) +
               " burst " + std::to_string(data().NumBallShoot);
    };
    const std::string first = playMinute();
    TearDown();
    store.Clear();  // the first game's saves must not carry over
    SetUp();
    const std::string second = playMinute();
    EXPECT_EQ(first, second);
    EXPECT_NE(first.find("run 2:"), std::string::npos) << "more than one run was played";
}

}  // namespace
