#include <gtest/gtest.h>

#include <cmath>

#include "PreferenceFixture.h"
#include "data/DataGameXml.h"
#include "data/Preference.h"
#include "data/RecordRanges.h"
#include "engine/util/Log.h"

namespace {

using PreferenceTest = PreferenceFixture;

// The stored text of a new record; pins the format that the store keeps.
constexpr std::string_view kDefaultRecordText =
    R"(<?xml version="1.0" encoding="utf-8"?>
<DataGame xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance" xmlns:xsd="http://www.w3.org/2001/XMLSchema">
  <CurrenCanon>0</CurrenCanon>
  <IsMusic>true</IsMusic>
  <IsSound>true</IsSound>
  <IsVibrate>true</IsVibrate>
  <FirstDie>false</FirstDie>
  <FirstChangeMode>true</FirstChangeMode>
  <RateUs>false</RateUs>
  <IsLoginGG>false</IsLoginGG>
  <CannonStatuses>
    <CannonStatus>
      <IsOpen>true</IsOpen>
      <NumTry>0</NumTry>
      <Id>0</Id>
    </CannonStatus>
    <CannonStatus>
      <IsOpen>true</IsOpen>
      <NumTry>0</NumTry>
      <Id>1</Id>
    </CannonStatus>
    <CannonStatus>
      <IsOpen>false</IsOpen>
      <NumTry>0</NumTry>
      <Id>2</Id>
    </CannonStatus>
    <CannonStatus>
      <IsOpen>false</IsOpen>
      <NumTry>0</NumTry>
      <Id>3</Id>
    </CannonStatus>
    <CannonStatus>
      <IsOpen>false</IsOpen>
      <NumTry>0</NumTry>
      <Id>4</Id>
    </CannonStatus>
    <CannonStatus>
      <IsOpen>false</IsOpen>
      <NumTry>0</NumTry>
      <Id>5</Id>
    </CannonStatus>
    <CannonStatus>
      <IsOpen>false</IsOpen>
      <NumTry>0</NumTry>
      <Id>6</Id>
    </CannonStatus>
    <CannonStatus>
      <IsOpen>false</IsOpen>
      <NumTry>0</NumTry>
      <Id>7</Id>
    </CannonStatus>
    <CannonStatus>
      <IsOpen>false</IsOpen>
      <NumTry>0</NumTry>
      <Id>8</Id>
    </CannonStatus>
    <CannonStatus>
      <IsOpen>false</IsOpen>
      <NumTry>0</NumTry>
      <Id>9</Id>
    </CannonStatus>
  </CannonStatuses>
  <Coin>0</Coin>
  <CoinUpgradeSpeed>20</CoinUpgradeSpeed>
  <CoinUpgradePower>20</CoinUpgradePower>
  <FirstOpen>true</FirstOpen>
  <DailyRewardStatus />
  <LastDay>0</LastDay>
  <LastOnlineTime>0</LastOnlineTime>
  <DailyRewardCycleCount>0</DailyRewardCycleCount>
  <DailyRewardLastTime>0</DailyRewardLastTime>
  <NumLose>0</NumLose>
  <NumBallShoot>0</NumBallShoot>
  <NumUpgradeSpeed>0</NumUpgradeSpeed>
  <NumBossKill>0</NumBossKill>
  <NumPlay>0</NumPlay>
  <DoneMi>
    <boolean>false</boolean>
    <boolean>false</boolean>
    <boolean>false</boolean>
    <boolean>false</boolean>
  </DoneMi>
  <DoneMi2>false</DoneMi2>
  <DoneMi4>false</DoneMi4>
  <HighScore>0</HighScore>
  <HighPercent>0</HighPercent>
  <CurrentLevel>0</CurrentLevel>
  <FirePower>1</FirePower>
  <FireSpeed>5</FireSpeed>
</DataGame>)";

TEST_F(PreferenceTest, FirstStartStoresTheDefaultRecord) {
    ASSERT_FALSE(store.HasKey("Kestrony"));
    Preference& preference = Preference::Instance();
    EXPECT_EQ(&preference, &Preference::Instance());
    EXPECT_EQ(preference.DataGame, DataGame{});
    EXPECT_EQ(store.GetString("Kestrony"), kDefaultRecordText);
}

TEST_F(PreferenceTest, ShortCannonListsAreWidenedOnLoadButNotSaved) {
    DataGame old;
    old.CannonStatuses = {{true, 0, 0}, {true, 0, 1},  {false, 2, 2},
                          {true, 0, 3}, {false, 0, 4}, {false, 1, 5}};
    const std::string oldText = DataGameXml::ToText(old);
    DataGame& loaded = LoadStored(oldText);

    ASSERT_EQ(loaded.CannonStatuses.size(), 10u);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(loaded.CannonStatuses[i], old.CannonStatuses[i]);
    for (int i = 6; i < 10; ++i) EXPECT_EQ(loaded.CannonStatuses[i], (CannonStatus{false, 0, i}));
    EXPECT_EQ(store.GetString("Kestrony"), oldText);  // written at the next save only
    EXPECT_EQ(BackupCount(), 0);
}

TEST_F(PreferenceTest, LongCannonListsAndMissingListsLoadAsStored) {
    DataGame twelve;
    twelve.CannonStatuses.assign(12, CannonStatus{true, 1, 3});
    EXPECT_EQ(LoadStored(DataGameXml::ToText(twelve)).CannonStatuses, twelve.CannonStatuses);

    const DataGame& noList = LoadStored(Record("<Coin>12</Coin>"));
    EXPECT_EQ(noList.CannonStatuses, DataGame::DefaultCannonStatuses());
    EXPECT_EQ(noList.Coin, 12);
    EXPECT_EQ(BackupCount(), 0);
}

TEST_F(PreferenceTest, SaveThenLoadGivesBackEveryField) {
    DataGame r;
    r.CurrenCanon = 11;
    r.IsMusic = false;
    r.IsSound = false;
    r.IsVibrate = false;
    r.FirstDie = true;
    r.FirstChangeMode = false;
    r.RateUs = true;
    r.IsLoginGG = true;
    r.CannonStatuses.clear();
    for (int i = 0; i < 12; ++i) r.CannonStatuses.push_back({i % 3 == 0, i * 7, 100 - i});
    r.Coin = 2147483647;
    r.CoinUpgradeSpeed = 24.2f;
    r.CoinUpgradePower = std::nextafter(24.2f, 0.f);  // needs nine digits to come back exactly
    r.FirstOpen = false;
    r.DailyRewardStatus = {true, false, true};
    r.LastDay = 17;
    r.LastOnlineTime = 638400000000000000;
    r.DailyRewardCycleCount = 6;
    r.DailyRewardLastTime = RecordRanges::MAX_TICKS;
    r.NumLose = 4;
    r.NumBallShoot = 5;
    r.NumUpgradeSpeed = 6;
    r.NumBossKill = 7;
    r.NumPlay = 8;
    r.DoneMi = {true, false, true, true};
    r.DoneMi2 = true;
    r.DoneMi4 = true;
    r.HighScore = 123456;
    r.HighPercent = 99;
    r.CurrentLevel = 41;
    r.FirePower = 999.9f;
    r.FireSpeed = 33;

    Preference::Instance().DataGame = r;
    Preference::Instance().SaveData();
    const std::string text = store.GetString("Kestrony");
    EXPECT_NE(text.find("<CoinUpgradeSpeed>24.2</CoinUpgradeSpeed>"), std::string::npos);

    const int warnings = engine::Log::WarningCount();
    EXPECT_EQ(LoadStored(text), r);
    EXPECT_EQ(engine::Log::WarningCount(), warnings);
    EXPECT_EQ(BackupCount(), 0);
}

TEST_F(PreferenceTest, ReadsWhatTheDotNetSerialiserWrites) {
    // Another attribute order, CRLF, tabs, a byte-order mark, a comment, fields out of
    // order and elements this version does not know.
    const std::string text =
        "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n"
        "<DataGame xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" "
        "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">\r\n"
        "\t<FireSpeed>9</FireSpeed>\r\n"
        "\t<!-- written by an older build -->\r\n"
        "\t<NewFeature><Level>3</Level><Deep><Deeper/></Deep></NewFeature>\r\n"
        "\t<CoinUpgradePower> 21.5 </CoinUpgradePower>\r\n"
        "\t<FirePower>2.5E+1</FirePower>\r\n"
        "\t<CannonStatuses>\r\n"
        "\t\t<CannonStatus><Id>0</Id><IsOpen>true</IsOpen><Unknown>1</Unknown></CannonStatus>\r\n"
        "\t\t<CannonStatus><NumTry>+2</NumTry><IsOpen>0</IsOpen><Id>1</Id></CannonStatus>\r\n"
        "\t</CannonStatuses>\r\n"
        "\t<DailyRewardStatus>\r\n\t\t<boolean>1</boolean>\r\n\t</DailyRewardStatus>\r\n"
        "\t<Coin>350</Coin>\r\n"
        "\t<IsMusic>false</IsMusic>\r\n"
        "</DataGame>";
    const int warnings = engine::Log::WarningCount();
    const DataGame& r = LoadStored(text);
    EXPECT_EQ(engine::Log::WarningCount(), warnings);
    EXPECT_EQ(BackupCount(), 0);

    DataGame expected;
    expected.FireSpeed = 9;
    expected.CoinUpgradePower = 21.5f;
    expected.FirePower = 25;
    expected.CannonStatuses = {{true, 0, 0}, {false, 2, 1}};
    expected.UpgradeCannonStatuses();
    expected.DailyRewardStatus = {true};
    expected.Coin = 350;
    expected.IsMusic = false;
    EXPECT_EQ(r, expected);
}

TEST_F(PreferenceTest, LoadingReplacesTheRecordInPlace) {
    Preference& preference = Preference::Instance();
    DataGame* address = &preference.DataGame;
    store.SetString("Kestrony", Record("<Coin>5</Coin>"));
    preference.LoadData();
    EXPECT_EQ(&preference.DataGame, address);
    EXPECT_EQ(preference.DataGame.Coin, 5);
}

}  // namespace
