// The reasons to come back, with the clock set by the test: the seven-day calendar and the idle
// earnings, opened by the offline check when the game returns from the background.
#include <gtest/gtest.h>

#include "DialogFixture.h"
#include "data/RewardTimes.h"
#include "dialogs/DialogDailyReward.h"
#include "dialogs/DialogIdleEarn.h"
#include "engine/util/LocalDateTime.h"
#include "services/LocalServicesConfig.h"
#include "shop/DialogShopCanon.h"

using engine::Clock;

namespace {

constexpr int64_t kSecond = Clock::kTicksPerSecond;

int64_t At(int year, int month, int day, int hour, int minute = 0, int second = 0) {
    return engine::LocalDateTime{year, month, day, hour, minute, second}.ToTicks();
}

class ComingBackTest : public DialogFixture {
  protected:
    DialogDailyReward* calendar() { return dialogs().DialogDailyReward(); }
    DialogIdleEarn* idle() { return dialogs().DialogIdleEarn(); }

    // The game comes back from the background at `now`; its dialogs finish opening.
    void ComeBackAt(int64_t now) {
        Clock::SetOverride(now);
        world->SendApplicationPause(false);
        RunSeconds(0.5f);
    }
    // Collects whatever is open, topmost first, and lets the coins land.
    void CollectAll() {
        if (calendar()->IsOpen()) calendar()->Collect();
        if (idle()->IsOpen()) idle()->Collect();
        RunSeconds(1.6f);
    }
    // Takes the calendar's offer at `now` and returns the day index that was offered.
    int TakeDayAt(int64_t now) {
        const int shown = calendar()->ShowCount();
        ComeBackAt(now);
        EXPECT_EQ(calendar()->ShowCount(), shown + 1)
            << engine::LocalDateTime::FromTicks(now).ToString();
        const int day = calendar()->CurrentDay();
        CollectAll();
        return day;
    }
    bool Shown(const engine::Ref<engine::GameObject>& go) { return go && go->activeSelf(); }
};

TEST_F(ComingBackTest, ANewRecordIsOfferedDayOneTakenWithItsCoinsAsItOpens) {
    data().DailyRewardLastTime = 0;
    const int64_t now = At(2027, 1, 1, 10);
    Clock::SetOverride(now);
    world->SendApplicationPause(false);
    ASSERT_TRUE(calendar()->IsOpen());
    EXPECT_EQ(calendar()->CurrentDay(), 0);
    // Taken in the same write that keeps its coins: no moment of stopping loses or repeats it.
    EXPECT_EQ(data().DailyRewardCycleCount, 1);
    EXPECT_EQ(data().DailyRewardLastTime, now);
    EXPECT_EQ(Stored().DailyRewardCycleCount, 1);
    EXPECT_EQ(Stored().Coin, 100);
    EXPECT_EQ(data().Coin, 0) << "the counter waits for the coins to fly in";
    RunSeconds(0.5f);
    // The offered cell is highlighted, none is marked claimed, cannon days show their cannon.
    ASSERT_EQ(calendar()->Days.size(), 7u);
    EXPECT_TRUE(Shown(calendar()->Days[0].Flash));
    EXPECT_FALSE(Shown(calendar()->Days[1].Flash));
    for (const Day& d : calendar()->Days) EXPECT_FALSE(Shown(d.GoDone));
    EXPECT_TRUE(Shown(calendar()->Days[3].GoCannon));
    EXPECT_FALSE(Shown(calendar()->Days[3].GoCoin));
    const int coins = data().Coin;
    Click(calendar()->ButtonCollect);
    RunSeconds(1.6f);
    EXPECT_EQ(data().Coin, coins + 100);
    EXPECT_FALSE(calendar()->IsOpen());
    EXPECT_EQ(Stored().Coin, 100) << "paid once";
    EXPECT_EQ(Stored().DailyRewardCycleCount, 1);
}

TEST_F(ComingBackTest, OnceADayJustAfterMidnightGivesTheNextDay) {
    data().DailyRewardLastTime = 0;
    EXPECT_EQ(TakeDayAt(At(2027, 1, 1, 23, 50)), 0);
    const int shown = calendar()->ShowCount();
    ComeBackAt(At(2027, 1, 1, 23, 59, 59));
    EXPECT_EQ(calendar()->ShowCount(), shown) << "the same day gives nothing new";
    EXPECT_EQ(TakeDayAt(At(2027, 1, 2, 0, 0, 1)), 1);
    // Days need not follow each other: a week away offers the next day of the cycle.
    EXPECT_EQ(TakeDayAt(At(2027, 1, 9, 8)), 2);
    EXPECT_EQ(data().Coin, 100 + 400 + 1000);
    EXPECT_TRUE(Shown(calendar()->Days[0].GoDone));
    EXPECT_TRUE(Shown(calendar()->Days[1].GoDone));
    EXPECT_FALSE(Shown(calendar()->Days[2].GoDone));
    EXPECT_FALSE(Shown(calendar()->Days[2].GoLocked));
    EXPECT_TRUE(Shown(calendar()->Days[3].GoLocked)) << "days still to come";
}

TEST_F(ComingBackTest, AnyOtherLocalDateOffersTheNextDayAClockSetBackToo) {
    struct Case {
        const char* what;
        int64_t taken;
        int64_t back;
        bool due;
    };
    for (const Case& c : {
             Case{"a day back", At(2027, 3, 10, 10), At(2027, 3, 9, 10), true},
             Case{"a month back", At(2027, 3, 10, 10), At(2027, 2, 10, 10), true},
             Case{"a year back", At(2027, 3, 10, 10), At(2026, 3, 10, 10), true},
             // Flown from 01:00 across six zones westward: the evening before.
             Case{"zones crossed westward", At(2027, 3, 10, 1), At(2027, 3, 9, 19), true},
             Case{"zones crossed westward, same date", At(2027, 3, 10, 12), At(2027, 3, 10, 6),
                  false},
             Case{"an hour back the same day", At(2027, 3, 10, 10), At(2027, 3, 10, 9), false},
         }) {
        dialogs().HideAllDialog();
        RunSeconds(0.5f);
        data().Coin = 0;
        data().DailyRewardCycleCount = 1;
        data().DailyRewardLastTime = c.taken;
        data().LastOnlineTime = 0;
        const int shown = calendar()->ShowCount();
        ComeBackAt(c.back);
        EXPECT_EQ(calendar()->ShowCount(), shown + (c.due ? 1 : 0)) << c.what;
        CollectAll();
        EXPECT_EQ(data().Coin, c.due ? 400 : 0) << c.what;
        EXPECT_EQ(data().DailyRewardCycleCount, c.due ? 2 : 1) << c.what;
        EXPECT_EQ(data().DailyRewardLastTime, c.due ? c.back : c.taken) << c.what;
        // Once paid, the set-back date is the last one: coming back on it again gives nothing.
        const int after = calendar()->ShowCount();
        ComeBackAt(c.back + 60 * kSecond);
        EXPECT_EQ(calendar()->ShowCount(), after) << c.what;
    }
}

TEST_F(ComingBackTest, StoppingAtAnyMomentOfAnOfferPaysItExactlyOnce) {
    // Calendar and idle earnings offered at once (119 minutes away at level 1: 23 coins).
    data().DailyRewardLastTime = 0;
    data().LastOnlineTime = At(2027, 1, 1, 8, 1);
    Clock::SetOverride(At(2027, 1, 1, 10));
    world->SendApplicationPause(false);
    ASSERT_TRUE(calendar()->IsOpen());
    ASSERT_TRUE(idle()->IsOpen());
    // Mid-opening, dialogs open, collected and in flight, landed: the store holds both rewards.
    EXPECT_EQ(Stored().Coin, 100 + 23) << "mid-opening";
    RunSeconds(0.5f);
    world->SendApplicationQuit();
    EXPECT_EQ(Stored().Coin, 100 + 23) << "quit with both dialogs open";
    calendar()->Collect();
    RunSeconds(0.3f);
    EXPECT_EQ(Stored().Coin, 100 + 23) << "coins in flight";
    LocalServicesConfig::Current().choice = LocalServicesConfig::Choice::Watch;
    idle()->CollectX3();
    RunSeconds(2.f);
    EXPECT_EQ(Stored().Coin, 100 + 3 * 23) << "the x3 video's reward";
    RunSeconds(1.6f);
    EXPECT_EQ(data().Coin, 100 + 3 * 23);
    world->SendApplicationQuit();
    EXPECT_EQ(Stored().Coin, 100 + 3 * 23) << "landed coins are not stored a second time";
}

TEST_F(ComingBackTest, ASecondCheckDuringTheOpeningNeverPaysADayTwice) {
    data().DailyRewardLastTime = 0;
    Clock::SetOverride(At(2027, 1, 1, 10));
    world->SendApplicationPause(false);
    // Left and back while the calendar still opens: the same day again, then the next day.
    world->SendApplicationPause(true);
    world->SendApplicationPause(false);
    EXPECT_EQ(calendar()->CurrentDay(), 0);
    EXPECT_EQ(data().DailyRewardCycleCount, 1);
    world->SendApplicationPause(true);
    Clock::SetOverride(At(2027, 1, 2, 10));
    world->SendApplicationPause(false);
    EXPECT_EQ(calendar()->CurrentDay(), 1) << "day 2 follows, none skipped";
    EXPECT_EQ(data().DailyRewardCycleCount, 2);
    RunSeconds(0.5f);
    CollectAll();
    // And the day away in the background its idle earnings (the cap, 40).
    EXPECT_EQ(data().Coin, 100 + 400 + 40);
    EXPECT_EQ(Stored().Coin, 100 + 400 + 40);
}

TEST_F(ComingBackTest, ADayLeftOpenPastMidnightIsPaidBeforeTheNextIsOffered) {
    data().DailyRewardLastTime = 0;
    data().LastOnlineTime = At(2027, 1, 1, 22);
    ComeBackAt(At(2027, 1, 1, 23, 59));
    ASSERT_TRUE(calendar()->IsOpen());
    ASSERT_TRUE(idle()->IsOpen());
    ComeBackAt(At(2027, 1, 2, 0, 20));
    EXPECT_EQ(calendar()->CurrentDay(), 1);
    EXPECT_EQ(idle()->CoinEarn(), 4) << "the new 21 minutes only";
    CollectAll();
    EXPECT_EQ(data().Coin, 100 + 23 + 400 + 4);  // 119 min, then 21 min, at level 1
}

TEST_F(ComingBackTest, CannonDaysGiveTrialRunsAndOpenTheShopOrPayWhenOwned) {
    data().DailyRewardLastTime = 0;
    data().DailyRewardCycleCount = 3;
    data().CannonStatuses[4].IsOpen = true;
    const int shop = dialogs().DialogShopCanon()->ShowCount();
    EXPECT_EQ(TakeDayAt(At(2027, 5, 1, 12)), 3);
    EXPECT_EQ(data().CannonStatuses[3].NumTry, 2);
    EXPECT_EQ(dialogs().DialogShopCanon()->ShowCount(), shop + 1);
    EXPECT_EQ(data().Coin, 0) << "a trial day pays no coins";
    dialogs().DialogShopCanon()->Hide();
    RunSeconds(0.5f);
    EXPECT_TRUE(Shown(calendar()->Days[4].GoCoin));
    EXPECT_FALSE(Shown(calendar()->Days[4].GoCannon));
    EXPECT_EQ(TakeDayAt(At(2027, 5, 2, 12)), 4);
    EXPECT_EQ(data().Coin, 2000) << "cannon 4 is owned: its coins instead";
    EXPECT_EQ(data().CannonStatuses[4].NumTry, 0);
}

TEST_F(ComingBackTest, TheSeventhDayWrapsToANewCycleWithNothingClaimed) {
    data().DailyRewardLastTime = 0;
    data().DailyRewardCycleCount = 6;
    EXPECT_EQ(TakeDayAt(At(2027, 6, 1, 12)), 6);
    EXPECT_EQ(data().DailyRewardCycleCount, 0);
    EXPECT_EQ(data().CannonStatuses[6].NumTry, 2);
    dialogs().HideAllDialog();
    RunSeconds(0.5f);
    EXPECT_EQ(TakeDayAt(At(2027, 6, 2, 12)), 0);
    for (const Day& d : calendar()->Days) EXPECT_FALSE(Shown(d.GoDone));
    EXPECT_EQ(data().Coin, 100);
}

TEST_F(ComingBackTest, IdleEarningsFollowTheAbsenceTheLevelAndTheCap) {
    struct Case {
        int64_t seconds;
        int level;
        bool offered;
        int coins;
    };
    // A new record's cap: (20 + 20) × 1 = 40.
    for (const Case& c :
         {Case{600, 0, false, 0}, Case{601, 0, true, 2}, Case{3600, 0, true, 12},
          Case{86400, 0, true, 40}, Case{900, 9, true, 30}, Case{3600, 9, true, 40}}) {
        const int64_t now = kNoon + 10 * Clock::kTicksPerDay;
        data().Coin = 0;
        data().CurrentLevel = c.level;
        data().LastOnlineTime = now - c.seconds * kSecond;
        const int shown = idle()->ShowCount();
        Clock::SetOverride(now);
        world->SendApplicationPause(false);
        dialogs().DialogDailyReward()->Hide();  // the calendar of the new day is not under test
        RunSeconds(0.5f);
        EXPECT_EQ(idle()->ShowCount(), shown + (c.offered ? 1 : 0)) << c.seconds;
        if (c.offered) {
            EXPECT_EQ(idle()->CoinEarn(), c.coins) << c.seconds << " s at level " << c.level;
            EXPECT_EQ(TextOf(idle()->TextCoin), std::to_string(c.coins));
            EXPECT_EQ(data().LastOnlineTime, now) << "the same absence is never paid twice";
            Click(idle()->ButtonCollect);
        }
        RunSeconds(1.6f);
        EXPECT_EQ(data().Coin, c.coins) << c.seconds;
        data().DailyRewardLastTime = now;
    }
}

TEST_F(ComingBackTest, TheCapNeverPassesFiveThousand) {
    DataGame rich;
    rich.CoinUpgradePower = 4000.f;
    rich.CoinUpgradeSpeed = 3000.f;
    rich.FirePower = 12.f;
    rich.CurrentLevel = 400;
    EXPECT_EQ(RewardTimes::IdleEarnings(rich, 1e12), 5000);
    EXPECT_EQ(RewardTimes::IdleEarnings(rich, -5.0), 0);
    rich.FirePower = 0.f;
    EXPECT_EQ(RewardTimes::IdleEarnings(rich, 1e6), 0);
}

TEST_F(ComingBackTest, TheVideoTriplesTheEarningsOnceAndWithoutItTheDialogStays) {
    const int64_t now = kNoon + 3600 * kSecond;
    data().LastOnlineTime = kNoon;
    ComeBackAt(now);
    ASSERT_TRUE(idle()->IsOpen());
    LocalServicesConfig::Current().choice = LocalServicesConfig::Choice::Close;
    Click(idle()->ButtonX3);
    RunSeconds(0.3f);
    EXPECT_TRUE(idle()->IsOpen()) << "no reward: both buttons still offered";
    LocalServicesConfig::Current().choice = LocalServicesConfig::Choice::Watch;
    Click(idle()->ButtonX3);
    RunSeconds(2.f);
    EXPECT_FALSE(idle()->IsOpen());
    EXPECT_EQ(data().Coin, 36);
    idle()->Collect();
    RunSeconds(1.6f);
    EXPECT_EQ(data().Coin, 36) << "the closed dialog pays nothing more";
}

// Stored times and lists that no honest game wrote: each loads, plays, and pays at most one day.
TEST_F(ComingBackTest, DamagedTimesAndListsPayNoMoreThanOneDay) {
    const std::string kYear9999 = std::to_string(At(9999, 12, 31, 23));
    const std::string kFuture = std::to_string(kNoon + 3 * Clock::kTicksPerDay);
    for (const std::string& time : {kYear9999, kFuture, std::string("0"), std::string("-5"),
                                    std::string("1"), std::string("99999999999999999999")}) {
        const std::string record =
            "<?xml version=\"1.0\" encoding=\"utf-8\"?><DataGame><LastOnlineTime>" + time +
            "</LastOnlineTime><DailyRewardLastTime>" + time +
            "</DailyRewardLastTime><DailyRewardStatus><boolean>true</boolean>"
            "</DailyRewardStatus><DoneMi><boolean>true</boolean></DoneMi></DataGame>";
        TearDown();
        store.SetString(Preference::DATA, record);
        dailyRewardDueAtBoot = true;
        PlayStageFixture::SetUp();
        RunSeconds(0.6f);
        CollectAll();
        CollectAll();
        EXPECT_LE(data().Coin, 100 + 40) << time;
        EXPECT_EQ(data().DoneMi.size(), 4u) << time;
        EXPECT_LE(data().LastOnlineTime, kNoon + Clock::kTicksPerDay) << time;
        // The next day pays its day as usual: nothing is locked.
        const int before = data().Coin;
        ComeBackAt(kNoon + Clock::kTicksPerDay);
        EXPECT_TRUE(calendar()->IsOpen()) << time;
        CollectAll();
        EXPECT_GT(data().Coin, before) << time;
        EXPECT_LE(data().Coin - before, 1000 + 40) << time;
    }
}

}  // namespace
