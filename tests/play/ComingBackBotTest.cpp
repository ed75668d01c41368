// The bot collects what the game pays for coming back: the calendar's day, the idle earnings
// through the x3 video, and finished daily missions.
#include <gtest/gtest.h>

#include "AutoPlayFixture.h"
#include "dialogs/DialogDailyMission.h"
#include "dialogs/DialogDailyReward.h"
#include "dialogs/DialogIdleEarn.h"
#include "engine/ui/Image.h"

namespace {

class ComingBackBotTest : public AutoPlayFixture {
  protected:
    void SetUp() override {
        dailyRewardDueAtBoot = true;
        // Away an hour at level 1: 12 coins, 36 with the video.
        store.SetString(Preference::DATA,
                        "<?xml version=\"1.0\" encoding=\"utf-8\"?><DataGame><LastOnlineTime>" +
                            std::to_string(kNoon - 3600LL * engine::Clock::kTicksPerSecond) +
                            "</LastOnlineTime></DataGame>");
        AutoPlayFixture::SetUp();
    }
};

TEST_F(ComingBackBotTest, TheBotCollectsTheDayTheTripledEarningsAndAFinishedMissionBeforeItPlays) {
    ASSERT_EQ(Shown<DialogDailyReward>(), 1);
    ASSERT_EQ(Shown<DialogIdleEarn>(), 1);
    data().NumBossKill = 1;
    play->MenuUI->UpdateMission();
    AutoPlayer::Options options;
    options.buyUpgrades = false;
    StartBot(options);
    ASSERT_TRUE(RunUntil([this] { return play->GameStatus == Status::PLAYING; }, 12.f));
    EXPECT_EQ(data().DailyRewardCycleCount, 1);
    EXPECT_TRUE(data().DoneMi[3]) << "the finished mission was collected first";
    EXPECT_FALSE(play->MenuUI->ImageDot->gameObject()->activeSelf());
    EXPECT_EQ(dialogs().GetNumberActiveDialog(), 0);
    Run(1.5f);  // the last coins in flight land
    EXPECT_GE(data().Coin, 100 + 3 * 12 + 20) << "the day, the tripled earnings and the mission";
    EXPECT_LE(data().Coin, 100 + 3 * 12 + 20 + 10) << "little else in a second and a half of play";
}

}  // namespace
