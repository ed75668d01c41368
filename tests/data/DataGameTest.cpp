#include <gtest/gtest.h>

#include "data/DataGame.h"

TEST(DataGame, NewRecordHasTenCannonsWithTheFirstTwoOpen) {
    DataGame record;
    ASSERT_EQ(record.CannonStatuses.size(), 10u);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(record.CannonStatuses[i], (CannonStatus{i < 2, 0, i})) << i;
    }
    EXPECT_EQ(record.DoneMi, std::vector<bool>(4, false));
    EXPECT_TRUE(record.DailyRewardStatus.empty());
}

TEST(DataGame, CoinDropIsComputedInSinglePrecisionAndNeverBelowOne) {
    struct Case {
        float firePower;
        int32_t fireSpeed;
        int32_t coinDrop;
    };
    const Case cases[] = {
        {1, 5, 1},               // 1.575 -> 1
        {10, 20, 10},            // 9.45 -> 9, fire power 10 is more
        {0.5f, 0, 1},            // 0.825 -> 0, raised to 1
        {2, 10, 2},              // (2 + 1 + 0.6) * 0.75 = 2.7 -> 2
        {4, 30, 5},              // 7.6 * 0.75 = 5.7 -> 5
        {3.5f, 0, 3},            // 3.075 -> 3; 3.5 > 3 gives 3 again
        {1e30f, 5, 2147483647},  // saturates instead of overflowing
    };
    for (const Case& c : cases) {
        DataGame record;
        record.FirePower = c.firePower;
        record.FireSpeed = c.fireSpeed;
        EXPECT_EQ(record.CoinDrop(), c.coinDrop) << c.firePower << " " << c.fireSpeed;
    }
}

TEST(DataGame, ResetDailyRewardClearsOnlyTheMissionState) {
    DataGame record;
    record.NumBossKill = 3;
    record.NumPlay = 4;
    record.NumBallShoot = 5;
    record.NumUpgradeSpeed = 6;
    record.DoneMi = {true, true, false, true};
    record.DoneMi2 = record.DoneMi4 = true;
    record.DailyRewardCycleCount = 3;
    record.DailyRewardLastTime = 42;
    record.NumLose = 7;
    record.Coin = 99;

    DataGame expected = record;
    expected.NumBossKill = expected.NumPlay = expected.NumBallShoot = expected.NumUpgradeSpeed = 0;
    expected.DoneMi = {false, false, false, false};
    expected.DoneMi2 = expected.DoneMi4 = false;

    record.ResetDailyReward();
    EXPECT_EQ(record, expected);
}

TEST(DataGame, UpgradeWidensShortCannonListsToTen) {
    DataGame record;
    record.CannonStatuses = {{true, 0, 0},  {false, 3, 1}, {true, 0, 2},
                             {false, 0, 3}, {false, 1, 4}, {true, 0, 5}};
    auto stored = record.CannonStatuses;
    record.UpgradeCannonStatuses();
    ASSERT_EQ(record.CannonStatuses.size(), 10u);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(record.CannonStatuses[i], stored[i]);
    for (int i = 6; i < 10; ++i) EXPECT_EQ(record.CannonStatuses[i], (CannonStatus{false, 0, i}));

    // Below two entries even the starting cannons come back closed.
    record.CannonStatuses = {};
    record.UpgradeCannonStatuses();
    ASSERT_EQ(record.CannonStatuses.size(), 10u);
    EXPECT_FALSE(record.CannonStatuses[0].IsOpen);
    EXPECT_FALSE(record.CannonStatuses[1].IsOpen);

    record.CannonStatuses.assign(12, CannonStatus{true, 2, 7});
    record.UpgradeCannonStatuses();
    EXPECT_EQ(record.CannonStatuses, std::vector<CannonStatus>(12, CannonStatus{true, 2, 7}));
}
