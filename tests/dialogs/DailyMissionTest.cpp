/*
 * Drives the daily mission dialog inside a booted game and checks the coins, flags and button
 * states that result. A test sets progress counters in the saved data, opens the dialog, then
 * presses its buttons by pointer. Each of the four rows pays once, and two chests become pressable
 * after two and four collected rows. The menu's mark depends on the same data, so it is compared
 * with the dialog's buttons along the way.
 */
#include <gtest/gtest.h>

#include <tuple>

#include "DialogFixture.h"
#include "dialogs/DialogDailyMission.h"
#include "dialogs/DialogDailyReward.h"
#include "dialogs/MissionItem.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Slider.h"

using engine::Clock;

namespace {

class DailyMissionTest : public DialogFixture {
  protected:
    DialogDailyMission* missions() { return dialogs().DialogDailyMission(); }
    MissionItem* row(int i) { return missions()->MissionItems[static_cast<size_t>(i)].Get(); }
    static float Alpha(const engine::Ref<engine::ui::Button>& b) {
        return b->GetComponent<engine::ui::CanvasGroup>()->alpha();
    }
    static bool Shown(const engine::Ref<engine::ui::Button>& b) {
        return b && b->gameObject()->activeSelf();
    }
    // A button that can't be pressed yet stays on screen at alpha 0.6, so being active isn't
    // enough. Shown is tested first because Alpha dereferences the button.
    static bool Usable(const engine::Ref<engine::ui::Button>& b) {
        return Shown(b) && Alpha(b) >= 1.f;
    }
    // The menu's mark is up exactly when the dialog has a button to press.
    void ExpectMarkAgrees(const char* when) {
        bool any = Usable(missions()->Button2) || Usable(missions()->Button4);
        for (int i = 0; i < 4; ++i) any = any || Usable(row(i)->ButtonCollect);
        EXPECT_EQ(play->MenuUI->ImageDot->gameObject()->activeSelf(), any) << when;
    }
    // The menu is updated along with the dialog because ExpectMarkAgrees compares the two. The
    // wait lets the opening finish before anything is pressed.
    void Open() {
        play->MenuUI->UpdateMission();
        missions()->Show();
        RunSeconds(0.5f);
    }
    // Sets the counter to exactly its target, the lowest count that completes the mission. The
    // pointers must stay in the order of kTargets and the rows.
    void Reach(int mission) {
        int* counters[4] = {&data().NumBallShoot, &data().NumUpgradeSpeed, &data().NumPlay,
                            &data().NumBossKill};
        *counters[mission] = DialogDailyMission::kTargets[static_cast<size_t>(mission)];
    }
};

// A single reward is the price rounded down to a multiple of ten, so 39.9 gives 30 and 9 gives 0;
// the chests give two and four times that. The price of 9 must stay last, since the label check
// after the loop reads what the final Show left.
TEST_F(DailyMissionTest, RewardsFollowThePowerUpgradesPrice) {
    for (const auto& [price, single, two, four] :
         {std::tuple{20.f, 20, 40, 80}, std::tuple{39.9f, 30, 60, 120},
          // The top price: the larger chests stop at the int maximum.
          std::tuple{2147483520.f, 2147483520, 2147483647, 2147483647}, std::tuple{9.f, 0, 0, 0}}) {
        data().CoinUpgradePower = price;
        missions()->Show();
        EXPECT_EQ(missions()->Reward(), single) << price;
        EXPECT_EQ(missions()->Reward2Day(), two) << price;
        EXPECT_EQ(missions()->Reward4Day(), four) << price;
    }
    EXPECT_EQ(
        TextOf(missions()->Button4->gameObject()->GetComponentInChildren<engine::ui::Text>(true)),
        "0");
}

TEST_F(DailyMissionTest, ARowBelowTargetIsGreyAndDeadAndAReachedOnePaysOnce) {
    data().NumBallShoot = 499;
    Open();
    EXPECT_EQ(TextOf(row(0)->TextValue), "499/500");
    EXPECT_FLOAT_EQ(row(0)->Slider->value(), 499.f / 500.f);
    EXPECT_FLOAT_EQ(Alpha(row(0)->ButtonCollect), 0.6f);
    ExpectMarkAgrees("nothing reached");
    Click(row(0)->ButtonCollect);
    EXPECT_EQ(data().Coin, 0);
    EXPECT_FALSE(data().DoneMi[0]);

    missions()->Hide();
    RunSeconds(0.5f);
    data().NumBallShoot = 500;
    Open();
    EXPECT_TRUE(row(0)->Complete->activeSelf());
    EXPECT_FALSE(row(0)->Slider->gameObject()->activeSelf());
    ExpectMarkAgrees("one reached");
    Click(row(0)->ButtonCollect);
    EXPECT_EQ(data().Coin, 20);
    EXPECT_TRUE(data().DoneMi[0]);
    EXPECT_FALSE(Shown(row(0)->ButtonCollect));
    ExpectMarkAgrees("one collected");
    // The button is hidden by now, so a direct call shows that the payment itself is refused a
    // second time.
    missions()->CollectMission(0);
    EXPECT_EQ(data().Coin, 20) << "a collected row pays no more";
    RunSeconds(1.f);  // the coin burst ends and cleans up
}

// The total can be followed by hand: two rows at 20 and a chest at 40 make 80, then two rows and a
// chest at 80 make 200.
TEST_F(DailyMissionTest, TheChestsOpenAtTwoAndFourAndEachPaysOnce) {
    for (int m = 0; m < 4; ++m) Reach(m);
    Open();
    Click(row(0)->ButtonCollect);
    EXPECT_FLOAT_EQ(Alpha(missions()->Button2), 0.6f);
    Click(missions()->Button2);
    EXPECT_FALSE(data().DoneMi2) << "disabled after one mission";
    Click(row(1)->ButtonCollect);
    ExpectMarkAgrees("two collected");
    Click(missions()->Button2);
    EXPECT_TRUE(data().DoneMi2);
    EXPECT_EQ(data().Coin, 20 + 20 + 40);
    EXPECT_FALSE(Shown(missions()->Button2));
    EXPECT_TRUE(Shown(missions()->Button4));
    EXPECT_FLOAT_EQ(Alpha(missions()->Button4), 0.6f);
    EXPECT_EQ(missions()->ImageStep[1]->color(), missions()->ColorGreen);
    EXPECT_EQ(missions()->ImageStep[2]->color(), missions()->ColorBlack);
    missions()->CollectChest2();
    EXPECT_EQ(data().Coin, 80) << "the chest pays once";
    Click(row(2)->ButtonCollect);
    Click(row(3)->ButtonCollect);
    ExpectMarkAgrees("four collected");
    Click(missions()->Button4);
    Click(missions()->Button4);
    EXPECT_EQ(data().Coin, 80 + 40 + 80);
    ExpectMarkAgrees("everything collected");
    EXPECT_EQ(Stored().Coin, 200) << "each payment is stored";
}

// The row was drawn as complete, but its counter has since gone back to zero. The press must be
// judged by the current data, not by how the button looked at opening.
TEST_F(DailyMissionTest, ARowLeftOpenOverANewDayPaysNothingAndShowsTheNewDay) {
    Reach(3);
    Open();
    data().ResetDailyReward();  // the calendar of a new day opened meanwhile
    Click(row(3)->ButtonCollect);
    EXPECT_EQ(data().Coin, 0);
    EXPECT_FALSE(data().DoneMi[3]);
    EXPECT_EQ(TextOf(row(3)->TextValue), "0/1");
}

TEST_F(DailyMissionTest, ANewDayResetsTheMissionsAndBringsTheChestsBackDisabled) {
    for (int m = 0; m < 4; ++m) Reach(m);
    Open();
    for (int i = 0; i < 4; ++i) Click(row(i)->ButtonCollect);
    // Taking only the first chest covers both cases of the reset: a chest that had gone must
    // return, and one that was ready must turn grey.
    Click(missions()->Button2);
    missions()->Hide();
    RunSeconds(0.5f);
    Clock::SetOverride(kNoon + Clock::kTicksPerDay);
    world->SendApplicationPause(false);
    RunSeconds(0.5f);
    dialogs().DialogDailyReward()->Collect();
    RunSeconds(1.6f);
    EXPECT_EQ(data().NumBallShoot + data().NumUpgradeSpeed + data().NumPlay + data().NumBossKill,
              0);
    Open();
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(Shown(row(i)->ButtonCollect)) << i;
        EXPECT_EQ(TextOf(row(i)->TextValue),
                  "0/" + std::to_string(DialogDailyMission::kTargets[size_t(i)]));
    }
    EXPECT_TRUE(Shown(missions()->Button2));
    EXPECT_TRUE(Shown(missions()->Button4));
    EXPECT_FLOAT_EQ(Alpha(missions()->Button2), 0.6f);
    EXPECT_FLOAT_EQ(Alpha(missions()->Button4), 0.6f);
    ExpectMarkAgrees("after the reset");
}

}  // namespace
