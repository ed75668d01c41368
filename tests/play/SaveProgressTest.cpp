// The record reaches the store where progress is made (a cleared level, a lost run, a purchase,
// a reward paid), not only at quit: whole games headless on a store that counts its writes.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Screen.h"
#include "engine/ui/Button.h"
#include "play/AutoPlayFixture.h"
#include "support/CountingStore.h"

namespace {

using engine::ScriptedInput;
using engine::Vec2;

class SaveProgressTest : public AutoPlayFixture {
  protected:
    engine::KeyValueStore& StoreInUse() override { return counting; }

    // The record as it would be read after a crash now.
    DataGame OnDisk() const {
        DataGame stored;
        RecordProblems problems;
        EXPECT_TRUE(counting.inner.HasKey(Preference::DATA));
        DataGameXml::Read(counting.inner.GetString(Preference::DATA), stored, problems);
        EXPECT_TRUE(problems.Empty()) << problems.Summary();
        return stored;
    }
    bool Playing() const { return play->GameStatus == Status::PLAYING; }
    // A press and release on the swipe-to-play control: the run starts, the cannon stays still.
    void StartStillRun() {
        const Vec2 centre{static_cast<float>(engine::Screen::width) * 0.5f,
                          static_cast<float>(engine::Screen::height) * 0.45f};
        ScriptedInput::Down(0, centre);
        Frame();
        ScriptedInput::Up(0, centre);
        Frame();
    }

    CountingStore counting;
};

TEST_F(SaveProgressTest, AClearedLevelIsStoredAtTheClearAndAgainWhenItsBonusIsPaid) {
    StartBot();
    ASSERT_TRUE(RunUntil([&] { return Playing(); }, 5.f));
    const int atStart = counting.writes;
    ASSERT_TRUE(RunUntil([&] { return play->GameStatus == Status::WAIT; }, 120.f));
    EXPECT_EQ(counting.writes, atStart) << "nothing is written while the level is played";

    ASSERT_TRUE(RunUntil([&] { return play->GameStatus == Status::GAMEOVER; }, 5.f));
    bot.reset();  // the dialog stays open: no continue, no purchases
    EXPECT_EQ(counting.writes, atStart + 1) << "one write when the level is counted";
    DataGame stored = OnDisk();
    EXPECT_EQ(stored.CurrentLevel, 1);
    EXPECT_EQ(stored.NumLose, 0);
    EXPECT_GT(stored.Coin, 0) << "the coins picked up in the run";
    EXPECT_EQ(stored.Coin, data().Coin);

    const int beforeBonus = data().Coin;
    ASSERT_TRUE(RunUntil([&] { return data().Coin == beforeBonus + 50; }, 2.f));
    EXPECT_EQ(counting.writes, atStart + 2) << "one more when the bonus is paid";
    EXPECT_EQ(OnDisk().Coin, beforeBonus + 50);
    Run(3.f);
    EXPECT_EQ(counting.writes, atStart + 2) << "and none while the dialog waits";
}

// A new record: the calendar opens over the menu at boot.
class SaveProgressNewRecordTest : public SaveProgressTest {
  protected:
    SaveProgressNewRecordTest() { dailyRewardDueAtBoot = true; }
};

TEST_F(SaveProgressNewRecordTest, TheDailyRewardIsOnDiskWhileItsCoinsStillFly) {
    StartBot();
    int framesInFlight = 0;
    ASSERT_TRUE(RunUntil(
        [&] {
            if (data().DailyRewardCycleCount == 1 && data().Coin < 100) {
                ++framesInFlight;
                EXPECT_EQ(OnDisk().Coin, 100) << "a crash now keeps the day's coins";
                EXPECT_EQ(OnDisk().DailyRewardCycleCount, 1);
            }
            return data().Coin >= 100;
        },
        5.f));
    EXPECT_GT(framesInFlight, 30) << "the dialog and the coins' flight take a while";
    EXPECT_EQ(OnDisk().Coin, data().Coin) << "landed, they are not stored twice";
}

TEST_F(SaveProgressTest, ALostRunIsStoredAtTheGameOverAndTheX2TallyWhenItArrives) {
    Run(1.f);  // the daily reward of a new record comes and goes
    data().Coin = 7;
    StartStillRun();
    ASSERT_TRUE(Playing());
    const int atStart = counting.writes;
    ASSERT_TRUE(RunUntil([&] { return play->GameStatus == Status::GAMEOVER; }, 90.f));
    EXPECT_EQ(counting.writes, atStart + 1) << "one write at the game over";
    DataGame stored = OnDisk();
    EXPECT_EQ(stored.NumLose, 1) << "written after the loss is counted";
    EXPECT_TRUE(stored.FirstDie);
    EXPECT_EQ(stored.HighPercent, data().HighPercent);
    EXPECT_EQ(stored.Coin, data().Coin);
    EXPECT_EQ(stored.NumPlay, 1);

    const int tally = play->CurrentCoin;  // the run's coins and the consolation bonus
    ASSERT_GT(tally, 0);
    const int before = data().Coin;
    ASSERT_TRUE(ScreenTaps::Tap(Made<DialogGameOver>()->ButtonX2Coin.Get(), 0));
    ASSERT_TRUE(RunUntil([&] { return data().Coin == before + tally; }, 5.f));
    EXPECT_EQ(counting.writes, atStart + 2) << "the tally is written as it is credited";
    EXPECT_EQ(OnDisk().Coin, before + tally);
}

TEST_F(SaveProgressTest, EachUpgradePurchaseIsStoredAtOnceAndARefusedOneWritesNothing) {
    Run(1.f);
    data().Coin = 45;  // in memory only
    struct Case {
        const char* what;
        engine::Ref<engine::ui::Button> MenuUI::*button;
        int coinAfter;
        int speedAfter;
        float powerAfter;
        int writes;
    };
    // 45 coins: speed at 20, power at 20, then speed at 22 is refused (5 left).
    const Case cases[] = {
        {"speed at 20", &MenuUI::ButonUpgradeSpeed, 25, 6, 1.f, 1},
        {"power at 20", &MenuUI::ButtonUpgradePower, 5, 6, 1.1f, 1},
        {"speed at 22, 5 coins", &MenuUI::ButonUpgradeSpeed, 5, 6, 1.1f, 0},
    };
    MenuUI* menu = play->MenuUI.Get();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int before = counting.writes;
        ASSERT_TRUE(ScreenTaps::Tap((menu->*c.button).Get(), 0));
        Run(0.1f);
        EXPECT_EQ(counting.writes, before + c.writes);
        const DataGame stored = OnDisk();
        if (c.writes == 0) continue;
        EXPECT_EQ(stored.Coin, c.coinAfter);
        EXPECT_EQ(stored.FireSpeed, c.speedAfter);
        EXPECT_FLOAT_EQ(stored.FirePower, c.powerAfter);
        EXPECT_EQ(stored.Coin, data().Coin);
        EXPECT_FLOAT_EQ(stored.CoinUpgradeSpeed, data().CoinUpgradeSpeed);
        EXPECT_FLOAT_EQ(stored.CoinUpgradePower, data().CoinUpgradePower);
    }
}

TEST_F(SaveProgressTest, AWatchedSecondChanceIsStoredAndTheRunEndsStoredToo) {
    data().CurrentLevel = 2;
    data().FirstDie = true;
    Run(1.f);
    StartStillRun();
    ASSERT_TRUE(Playing());
    play->PlayUI->SetPercent(60);
    const int atStart = counting.writes;
    play->GameOver();  // the offer: the run may end here, its coins are kept
    EXPECT_EQ(counting.writes, atStart) << "not where the contact is handled";
    Frame();
    EXPECT_EQ(counting.writes, atStart + 1) << "but in the update of the same frame";
    ASSERT_TRUE(ScreenTaps::Tap(Made<DialogSecondChance>()->ButtonSecondChance.Get(), 0));
    ASSERT_TRUE(RunUntil([&] { return Playing(); }, 3.f));
    EXPECT_EQ(counting.writes, atStart + 2) << "the reward is written";
    play->GameOver();  // no second offer in this run
    Frame();
    EXPECT_EQ(counting.writes, atStart + 3);
    EXPECT_EQ(OnDisk().NumLose, 1);
}

}  // namespace
