// A record edited to the ends of its numbers loads, plays half a minute with the bot and saves
// without an overflow: the balance is never negative, no upgrade is free, and what is saved
// reads back as a sound record.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/util/Log.h"
#include "play/AutoPlayFixture.h"

namespace {

// Builds one edited record per field and value, 19 fields by 6 values or 114 cases, and plays each
// from boot to save. StoredValues lists the pairs, Fields turns a pair into XML, and the fixture
// stores that text before the game starts, so the loader meets it as a player's record. The test
// then checks each frame against the one before and finally reloads what was saved. CaseName
// relies on the order in which StoredValues adds its values.
struct StoredValue {
    std::string field;
    std::string value;
};

// GoogleTest finds this by its name and prints the pair when a case fails.
void PrintTo(const StoredValue& v, std::ostream* os) { *os << v.field << " = " << v.value; }

std::vector<StoredValue> StoredValues() {
    const std::vector<std::string> fields = {"CurrenCanon",
                                             "Coin",
                                             "CoinUpgradeSpeed",
                                             "CoinUpgradePower",
                                             "LastDay",
                                             "LastOnlineTime",
                                             "DailyRewardCycleCount",
                                             "DailyRewardLastTime",
                                             "NumLose",
                                             "NumBallShoot",
                                             "NumUpgradeSpeed",
                                             "NumBossKill",
                                             "NumPlay",
                                             "HighScore",
                                             "HighPercent",
                                             "CurrentLevel",
                                             "FirePower",
                                             "FireSpeed",
                                             "NumTry"};
    std::vector<StoredValue> values;
    for (const std::string& f : fields) {
        // rfind at position 0 is a prefix test: it takes CoinUpgradeSpeed and CoinUpgradePower but
        // not NumUpgradeSpeed.
        const bool isFloat = f == "FirePower" || f.rfind("CoinUpgrade", 0) == 0;
        const bool is64 = f == "LastOnlineTime" || f == "DailyRewardLastTime";
        const std::string max = isFloat ? "3.40282347E+38"
                                : is64  ? "9223372036854775807"
                                        : "2147483647";
        // For floats this is the next value below the largest; taking 1 from a number that size
        // would change nothing.
        const std::string max1 = isFloat ? "3.40282326E+38"
                                 : is64  ? "9223372036854775806"
                                         : "2147483646";
        // Keep this order and count in step with kValueNames in CaseName. Integer fields get the
        // float text and NaN too, which they cannot hold.
        for (const std::string& v : {std::string("0"), std::string("-1"), max, max1,
                                     std::string("3e38"), std::string("NaN")}) {
            values.push_back({f, v});
        }
    }
    return values;
}

std::string Fields(const StoredValue& v) {
    const std::string element = "<" + v.field + ">" + v.value + "</" + v.field + ">";
    // NumTry belongs to a cannon, not to the record's top level, so it is wrapped in the third
    // cannon's status, and that cannon is made the current one.
    if (v.field != "NumTry") return element;
    // A cannon on trial, with the two first ones owned as usual.
    return "<CannonStatuses><CannonStatus><IsOpen>true</IsOpen><Id>0</Id></CannonStatus>"
           "<CannonStatus><IsOpen>true</IsOpen><Id>1</Id></CannonStatus><CannonStatus>" +
           element + "<Id>2</Id></CannonStatus></CannonStatuses><CurrenCanon>2</CurrenCanon>";
}

class HostileRecordPlayTest : public AutoPlayFixture,
                              public ::testing::WithParamInterface<StoredValue> {
  protected:
    // The day's reward is due, so that its credit meets the coins at their ends too.
    HostileRecordPlayTest() { dailyRewardDueAtBoot = true; }
    void SetUp() override {
        // Written before the base SetUp, which boots the game and loads the record.
        store.SetString(Preference::DATA, "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<DataGame>" +
                                              Fields(GetParam()) + "</DataGame>");
        AutoPlayFixture::SetUp();
    }
};

TEST_P(HostileRecordPlayTest, PlaysAndSavesWithinTheRanges) {
    StartBot();
    // Copied after boot, so whatever loading corrected is not taken for a change made in play.
    DataGame before = data();
    for (int frame = 0; frame < 30 * kFramesPerSecond; ++frame) {
        Frame();
        const DataGame& now = data();
        ASSERT_GE(now.Coin, 0) << "frame " << frame;
        // Checked as whole coins: a price of 0.9 would cut to 0 and make the upgrade free.
        ASSERT_GE(static_cast<int>(now.CoinUpgradeSpeed), 1);
        ASSERT_GE(static_cast<int>(now.CoinUpgradePower), 1);
        // A changed speed or power means an upgrade was bought in this frame, so the coins must
        // have dropped: 45 with a price of 20 leaves 25.
        if (now.FireSpeed != before.FireSpeed || now.FirePower != before.FirePower) {
            ASSERT_LT(now.Coin, before.Coin) << "an upgrade for nothing at frame " << frame;
        }
        before = now;
    }
    ASSERT_TRUE(Preference::Instance().SaveData());

    // Counted just before the reload, because loading the edited record at boot may have logged
    // warnings of its own.
    const int warnings = engine::Log::WarningCount();
    Preference::Instance().LoadData();
    EXPECT_EQ(engine::Log::WarningCount(), warnings) << "the saved record reads back sound";
    // `before` holds the last frame played, so the reload must give back exactly what was saved.
    EXPECT_EQ(data(), before);
}

std::string CaseName(const ::testing::TestParamInfo<StoredValue>& info) {
    static const char* const kValueNames[] = {"zero",     "minus1",    "max",
                                              "maxLess1", "hugeFloat", "NaN"};
    // Test names allow no signs or dots, so the value is named by its place in the six. Index 13
    // is field 13 / 6 = 2 and value 13 % 6 = 1: CoinUpgradeSpeed_minus1.
    return info.param.field + "_" + kValueNames[info.index % 6];
}

INSTANTIATE_TEST_SUITE_P(EachFieldAtTheEnds, HostileRecordPlayTest,
                         ::testing::ValuesIn(StoredValues()), CaseName);

}  // namespace
