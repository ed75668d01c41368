// A stored record can be edited by the player or cut short by a crash: loading it
// never fails, keeps what can be read, and keeps the original text as a backup.
#include <gtest/gtest.h>

#include <functional>

#include "PreferenceFixture.h"
#include "data/DataGameXml.h"
#include "data/RecordRanges.h"
#include "engine/util/Log.h"

namespace {

using DamagedRecordTest = PreferenceFixture;

std::string Cannons(int count) {
    std::string items;
    for (int i = 0; i < count; ++i) {
        items += "<CannonStatus><IsOpen>true</IsOpen><NumTry>0</NumTry><Id>" + std::to_string(i) +
                 "</Id></CannonStatus>";
    }
    return "<CannonStatuses>" + items + "</CannonStatuses>";
}

struct DamageCase {
    const char* name;
    std::string text;
    std::function<void(const DataGame&)> check;
};

std::vector<DamageCase> DamageCases() {
    const auto R = PreferenceFixture::Record;
    const std::string full = DataGameXml::ToText(DataGame{});
    const auto isDefault = [](const DataGame& r) { EXPECT_EQ(r, DataGame{}); };
    std::vector<DamageCase> cases = {
        {"not XML", "this is not a record", isDefault},
        {"empty text", "", isDefault},
        {"cut short by a crash", full.substr(0, full.size() / 2), isDefault},
        {"wrong root", "<Other><Coin>5</Coin></Other>", isDefault},
        {"wrong types keep defaults, the rest loads",
         R("<Coin>abc</Coin><IsSound>yes</IsSound><FirePower>fast</FirePower>"
           "<IsMusic>false</IsMusic><NumPlay>3</NumPlay>"),
         [](const DataGame& r) {
             EXPECT_EQ(r.Coin, 0);
             EXPECT_TRUE(r.IsSound);
             EXPECT_EQ(r.FirePower, 1.f);
             EXPECT_FALSE(r.IsMusic);
             EXPECT_EQ(r.NumPlay, 3);
         }},
        {"whole numbers beyond their type are held at its end, then in the field's range",
         R("<Coin>99999999999</Coin><LastOnlineTime>9223372036854775808"
           "</LastOnlineTime><NumLose>-99999999999</NumLose><HighScore>12</HighScore>"),
         [](const DataGame& r) {
             EXPECT_EQ(r.Coin, 2147483647);
             EXPECT_EQ(r.LastOnlineTime, RecordRanges::MAX_TICKS);
             EXPECT_EQ(r.NumLose, 0);
             EXPECT_EQ(r.HighScore, 12);
         }},
        {"selected cannon past the list", R("<CurrenCanon>99</CurrenCanon>"),
         [](const DataGame& r) { EXPECT_EQ(r.CurrenCanon, 0); }},
        {"negative selected cannon", R("<CurrenCanon>-1</CurrenCanon>"),
         [](const DataGame& r) { EXPECT_EQ(r.CurrenCanon, 0); }},
        {"negative counts clamp to 0",
         R("<Coin>-5</Coin><NumLose>-1</NumLose><CurrentLevel>-3</CurrentLevel>"
           "<CannonStatuses><CannonStatus><NumTry>-2</NumTry></CannonStatus></CannonStatuses>"),
         [](const DataGame& r) {
             EXPECT_EQ(r.Coin, 0);
             EXPECT_EQ(r.NumLose, 0);
             EXPECT_EQ(r.CurrentLevel, 0);
             EXPECT_EQ(r.CannonStatuses[0].NumTry, 0);
         }},
        {"non-finite and negative floats keep defaults",
         R("<FirePower>NaN</FirePower><CoinUpgradeSpeed>INF</CoinUpgradeSpeed>"
           "<CoinUpgradePower>-4</CoinUpgradePower>"),
         [](const DataGame& r) {
             EXPECT_EQ(r.FirePower, 1.f);
             EXPECT_EQ(r.CoinUpgradeSpeed, 20.f);
             EXPECT_EQ(r.CoinUpgradePower, 20.f);
         }},
        {"float beyond single precision", R("<FirePower>1e50</FirePower><Coin>4</Coin>"),
         [](const DataGame& r) {
             EXPECT_EQ(r.FirePower, 1.f);
             EXPECT_EQ(r.Coin, 4);
         }},
        {"10,000 cannons are cut to the bound", R(Cannons(10000) + "<CurrenCanon>5</CurrenCanon>"),
         [](const DataGame& r) {
             EXPECT_EQ(r.CannonStatuses.size(), DataGameXml::MAX_LIST_ITEMS);
             EXPECT_EQ(r.CannonStatuses.back().Id, 999);
             EXPECT_EQ(r.CurrenCanon, 5);
         }},
        {"too few missions", R("<DoneMi><boolean>true</boolean></DoneMi>"),
         [](const DataGame& r) {
             EXPECT_EQ(r.DoneMi, (std::vector<bool>{true, false, false, false}));
         }},
        {"calendar day past the week", R("<DailyRewardCycleCount>9</DailyRewardCycleCount>"),
         [](const DataGame& r) { EXPECT_EQ(r.DailyRewardCycleCount, 0); }},
        {"unreadable list item",
         R("<DoneMi><boolean>true</boolean><boolean>maybe</boolean><boolean>true</boolean>"
           "<boolean>true</boolean></DoneMi>"),
         [](const DataGame& r) {
             EXPECT_EQ(r.DoneMi, (std::vector<bool>{true, false, true, true}));
         }},
    };
    // Far beyond any real record: refused unread (the size is known first).
    cases.push_back({"too large", R("<Coin>5</Coin>" + std::string(5u << 20, ' ')), isDefault});
    // Deep nesting inside an unknown element must not exhaust the stack.
    std::string deep;
    for (int i = 0; i < 100000; ++i) deep += "<a>";
    for (int i = 0; i < 100000; ++i) deep += "</a>";
    cases.push_back({"deeply nested junk with a bad value", R(deep + "<Coin>x</Coin>"), isDefault});
    return cases;
}

TEST_F(DamagedRecordTest, LoadsWhatCanBeReadAndKeepsABackup) {
    for (const DamageCase& c : DamageCases()) {
        SCOPED_TRACE(c.name);
        store.Clear();
        const int warnings = engine::Log::WarningCount();
        const DataGame& r = LoadStored(c.text);
        c.check(r);
        // Later code indexes with these; they must be valid whatever was stored.
        EXPECT_GE(r.CannonStatuses.size(), 10u);
        EXPECT_LT(static_cast<std::size_t>(r.CurrenCanon), r.CannonStatuses.size());
        EXPECT_GE(r.DoneMi.size(), 4u);

        EXPECT_EQ(engine::Log::WarningCount(), warnings + 1) << "one line per damaged load";
        const std::vector<std::string> keys = store.Keys();
        ASSERT_EQ(keys.size(), 2u);
        EXPECT_EQ(keys[1].rfind("Kestrony~damaged-", 0), 0u) << keys[1];
        EXPECT_EQ(store.GetString(keys[1]), c.text);
        // The damaged text stays until the next save replaces it with the repaired record.
        EXPECT_EQ(store.GetString("Kestrony"), c.text);
        Preference::Instance().SaveData();
        EXPECT_EQ(store.GetString("Kestrony"), DataGameXml::ToText(r));
    }
}

// A record cut short or broken part way keeps every field that was whole before the fault.
TEST_F(DamagedRecordTest, BrokenRecordKeepsWhatIsWhole) {
    DataGame rich;
    rich.Coin = 3321;
    rich.CurrentLevel = 17;
    rich.FireSpeed = 12;
    rich.DoneMi = {true, true, false, true};
    for (int i = 0; i < 10; ++i) rich.CannonStatuses[i].IsOpen = i % 2 == 0 || i == 1;
    const std::string full = DataGameXml::ToText(rich);
    const auto cutAfter = [&](std::string_view marker, std::size_t extra = 0) {
        const std::size_t at = full.find(marker);
        EXPECT_NE(at, std::string::npos) << marker;
        return full.substr(0, at + marker.size() + extra);
    };
    const auto cutBefore = [&](std::string_view marker) {
        return full.substr(0, full.find(marker));
    };

    struct Case {
        const char* name;
        std::string text;
        std::function<void(DataGame&)> expect;  // changes `rich` into what must load
    };
    const std::vector<Case> cases = {
        {"closing root tag cut off", cutBefore("</DataGame>"), [](DataGame&) {}},
        {"closing root tag half there", cutBefore("</DataGame>") + "</Data", [](DataGame&) {}},
        {"last value cut short", cutAfter("<FireSpeed>1"), [](DataGame& r) { r.FireSpeed = 5; }},
        {"last end tag cut short", cutAfter("<FireSpeed>12</Fire"),
         [](DataGame& r) { r.FireSpeed = 5; }},
        {"cut inside a value in the middle", cutAfter("<CurrentLevel>1"),
         [](DataGame& r) {
             r.CurrentLevel = 0;
             r.FirePower = 1;
             r.FireSpeed = 5;
         }},
        {"cut inside the fourth cannon", cutBefore("<Id>3</Id>"),
         [](DataGame& r) {
             // Three whole entries, the rest as a new record has them, later fields absent.
             DataGame cut;
             for (int i = 0; i < 3; ++i) cut.CannonStatuses[i] = r.CannonStatuses[i];
             r = cut;
         }},
        {"cut inside the mission list",
         cutAfter("<DoneMi>\n    <boolean>true</boolean>\n    <boolean>tr"),
         [](DataGame& r) {
             r.DoneMi = {true, false, false, false};
             r.DoneMi2 = r.DoneMi4 = false;
             r.HighScore = r.HighPercent = r.CurrentLevel = 0;
             r.FirePower = 1;
             r.FireSpeed = 5;
         }},
        {"mismatched end tag",
         cutBefore("<CurrentLevel>") + "<CurrentLevel>9</CurrentLeve>" +
             full.substr(full.find("<FirePower>")),
         [](DataGame& r) {
             r.CurrentLevel = 0;
             r.FirePower = 1;
             r.FireSpeed = 5;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        store.Clear();
        DataGame expected = rich;
        c.expect(expected);
        const int warnings = engine::Log::WarningCount();
        EXPECT_EQ(LoadStored(c.text), expected);
        EXPECT_EQ(engine::Log::WarningCount(), warnings + 1);
        ASSERT_EQ(BackupCount(), 1);
        EXPECT_EQ(store.GetString(store.Keys()[1]), c.text);
    }
}

TEST_F(DamagedRecordTest, ValuesAreTheWholeTextOfTheirElement) {
    const DataGame& r = LoadStored(
        Record("<Coin>4<![CDATA[2]]></Coin><FireSpeed> <![CDATA[1]]>3 </FireSpeed>"
               "<DailyRewardStatus><boolean>tr<![CDATA[ue]]></boolean></DailyRewardStatus>"));
    EXPECT_EQ(r.Coin, 42);
    EXPECT_EQ(r.FireSpeed, 13);
    EXPECT_EQ(r.DailyRewardStatus, std::vector<bool>{true});
    EXPECT_EQ(BackupCount(), 0) << "not damage";
}

TEST_F(DamagedRecordTest, EmptyCannonListGivesTenClosedCannons) {
    // Not damage: an old record with no cannons widens like any short list.
    const DataGame& r = LoadStored(Record("<CannonStatuses />"));
    ASSERT_EQ(r.CannonStatuses.size(), 10u);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(r.CannonStatuses[i], (CannonStatus{false, 0, i}));
    EXPECT_EQ(BackupCount(), 0);
}

}  // namespace
