/*
 * Drives the main menu through real pointer events and direct calls, then checks the player's
 * record, the texts and colours on screen, and the sounds asked for. Tests write the record with
 * data(), open the menu, click where a button lies, and read the record back. Prices, flash marks
 * and the mission dot change only when something refreshes them, while the speed, power and coin
 * texts are rewritten by a running frame. So a test that sets the record by hand must then trigger
 * a refresh or run a frame before looking.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "PlayScreensFixture.h"
#include "content/sounds/RefuseSound.h"
#include "content/ui/DialogLayouts.h"
#include "data/DataGameXml.h"
#include "data/RecordProblems.h"
#include "data/RecordRanges.h"
#include "dialogs/DialogDailyMission.h"
#include "dialogs/DialogManager.h"
#include "dialogs/DialogSetting.h"
#include "engine/core/WorldShortcuts.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "screens/ModeGame.h"

using engine::Color;
using Status = PlayController::Game_Status;

namespace {

// Adds the menu's sounds and a set of probes to the shared play-screen fixture. The probes read
// live state on every call, so a value taken before an action has to be kept in a local to be
// compared afterwards.
class MenuUITest : public PlayScreensFixture {
  protected:
    void SetUp() override {
        PlayScreensFixture::SetUp();
        // Clips are registered under their resource path but named by its last segment, because
        // Plays() counts by clip name: a path ending in "/refuse" is counted as "refuse". With no
        // slash, rfind gives npos, npos + 1 wraps to 0, and the whole path becomes the name.
        for (const char* path : {DATA_RESOURCES::AUDIO::LEVEL_UP, DATA_RESOURCES::AUDIO::COIN_FLY,
                                 content::sounds::kRefusePath})
            engine::Resources::Put<engine::AudioClip>(
                path, std::make_shared<engine::AudioClip>(
                          std::string(path).substr(std::string(path).rfind('/') + 1), 1,
                          std::vector<float>(441, 0.1f)));
    }
    void TearDown() override {
        // This pointer is a static member, so without the reset its value would carry over into
        // whichever test runs next in the same process.
        GameController::DialogManager = nullptr;
        PlayScreensFixture::TearDown();
    }
    // Parses the saved text into a fresh record, so the result is what was last written to the
    // store and not the coins held in memory. The two differ while coins are flying.
    int32_t StoredCoin() {
        DataGame stored;
        RecordProblems problems;
        DataGameXml::Read(store.GetString(Preference::DATA), stored, problems);
        return stored.Coin;
    }
    // Counts since the device was created, so tests that care about one action take the count
    // before it and compare the difference. The reference cast throws std::bad_cast if the world
    // runs on another kind of audio device.
    int Plays(const char* clip) {
        auto& device =
            dynamic_cast<engine::NullAudioDevice&>(world.System<engine::AudioSystem>().device());
        return device.CountPlays(clip);
    }
    static engine::ui::Text* PriceText(const engine::Ref<engine::ui::Button>& button) {
        return button->gameObject()->GetComponentInChildren<engine::ui::Text>(true);
    }
    static Color ImageColor(const engine::Ref<engine::ui::Button>& button) {
        return button->GetComponent<engine::ui::Image>()->color();
    }
    // Opens the menu alone, as the play controller does at START.
    void OpenMenu() {
        // The HUD is hidden first so that the menu is the screen on show. The 0.4 s lets the
        // opening movement finish: Click() aims at a button's rectangle at that moment, and
        // positions read as the rest place must not still be moving.
        hud->gameObject()->SetActive(false);
        menu->Open();
        RunSeconds(0.4f);
    }
    // Down and up land on the same point with no frame between them, which makes a completed
    // click. The event system picks the target from the position, so a press goes to whatever lies
    // there, not to a button chosen by the test.
    void Press(engine::Vec2 at) {
        engine::ui::EventSystem* events = engine::ui::EventSystem::Current();
        events->PointerDown(0, at);
        events->PointerUp(0, at);
    }
    static engine::Vec2 CentreOf(const engine::Ref<engine::ui::Button>& button) {
        return engine::ui::RectTransform::Of(button->gameObject())->worldRect().center();
    }
    // A click where the player sees the button.
    void Click(const engine::Ref<engine::ui::Button>& button) { Press(CentreOf(button)); }
    bool HintShown() const { return menu->ImageTutUpgrade->gameObject()->activeInHierarchy(); }
    float ArrowY() const { return menu->ImageArrow->transform().localPosition().y; }
    // The flying coins: the images the menu made as its own children since `before`.
    std::vector<engine::GameObject*> CoinsSince(size_t before) const {
        // Relies on new children being appended after the old ones, and on none of the first
        // `before` children going away meanwhile. The pointers are raw; a test that outlives the
        // coins has to wrap them in engine::Ref.
        std::vector<engine::GameObject*> coins;
        const auto& children = menu->transform().children();
        for (size_t i = before; i < children.size(); ++i)
            coins.push_back(children[i]->gameObject());
        return coins;
    }
    size_t MenuChildren() const { return menu->transform().children().size(); }
};

// The price is kept as a fraction and cut to whole coins only for display and charging: 20, 22,
// 24.2, 26.62, 29.28 are charged as 20, 22, 24, 26, 29. Raising the truncated value instead would
// drift away from this table: 24 would lead to 26.4, then 28.6, charged as 28 and not 29.
TEST_F(MenuUITest, PricesRiseByATenthInSinglePrecisionAndAreChargedTruncated) {
    // The 1st to 20th purchase of either upgrade, each kind on its own.
    const int expected[] = {20, 22, 24, 26, 29, 32, 35, 38,  42,  47,
                            51, 57, 62, 69, 75, 83, 91, 101, 111, 122};
    OpenMenu();
    struct Kind {
        const char* name;
        engine::Ref<engine::ui::Button> button;
        // A pointer to member lets one loop read the price of either upgrade, and tell which price
        // is the other one that must stay put.
        float DataGame::*price;
    } kinds[] = {{"speed", menu->ButonUpgradeSpeed, &DataGame::CoinUpgradeSpeed},
                 {"power", menu->ButtonUpgradePower, &DataGame::CoinUpgradePower}};
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.name);
        data().Coin = 100000;
        // The coins were written straight into the record, which refreshes nothing, so the buttons
        // are brought up to date before the first price text is read.
        menu->UpgradePrice();
        const float otherBefore = kind.price == &DataGame::CoinUpgradeSpeed
                                      ? data().CoinUpgradePower
                                      : data().CoinUpgradeSpeed;
        int firstTen = 0;
        for (int i = 0; i < 20; ++i) {
            SCOPED_TRACE(i + 1);
            EXPECT_EQ(PriceText(kind.button)->text(), std::to_string(expected[i]));
            const int32_t before = data().Coin;
            Click(kind.button);
            EXPECT_EQ(before - data().Coin, expected[i]);
            if (i < 10) firstTen += before - data().Coin;
        }
        EXPECT_EQ(firstTen, 315);
        const float otherAfter = kind.price == &DataGame::CoinUpgradeSpeed
                                     ? data().CoinUpgradePower
                                     : data().CoinUpgradeSpeed;
        EXPECT_EQ(otherAfter, otherBefore);
    }
    // Twenty purchases add one shot per second each, from 5 to 25, and a tenth of power each, from
    // 100% to 300%.
    EXPECT_EQ(data().FireSpeed, 25);
    RunFrames(1);
    EXPECT_EQ(TextOf(menu->TextFireSpeed), "25 bps");
    EXPECT_EQ(TextOf(menu->TextFirePower), "300%");
}

// Boundary of the affordability check: 22 coins against a price of 22 must buy. Nothing is left,
// so both the new speed price of 24.2 and the untouched power price of 20 are out of reach and
// both buttons turn grey in the same click, before any frame runs.
TEST_F(MenuUITest, ASpeedPurchaseWithTheExactPriceLeavesNothingAndGreysBothButtons) {
    data().Coin = 22;
    data().CoinUpgradeSpeed = 22.f;
    data().CoinUpgradePower = 20.f;
    OpenMenu();
    ASSERT_TRUE(menu->FlashSpeed->activeSelf());
    const int levelUps = Plays("levelup");
    Click(menu->ButonUpgradeSpeed);
    EXPECT_EQ(data().Coin, 0);
    EXPECT_EQ(data().CoinUpgradeSpeed, 24.2f);
    EXPECT_EQ(PriceText(menu->ButonUpgradeSpeed)->text(), "24");
    EXPECT_EQ(data().FireSpeed, 6);
    EXPECT_EQ(data().NumUpgradeSpeed, 1);
    EXPECT_EQ(data().CoinUpgradePower, 20.f);
    for (const auto* button : {&menu->ButonUpgradeSpeed, &menu->ButtonUpgradePower})
        EXPECT_EQ(ImageColor(*button), (Color{0.5f, 0.5f, 0.5f, 1.f}));
    EXPECT_FALSE(menu->FlashSpeed->activeSelf());
    EXPECT_FALSE(menu->FlashPower->activeSelf());
    EXPECT_EQ(Plays("levelup"), levelUps + 1);
    // The price label is already right after the click, but the speed and coin texts wait for the
    // next frame.
    RunFrames(1);
    EXPECT_EQ(TextOf(menu->TextFireSpeed), "6 bps");
    EXPECT_EQ(TextOf(menu->TextCoin), "0");
}

// The speed upgrade at 20 is affordable with 25 coins, which is what makes the hint appear. The
// click then goes to the power button, so even a refused press on the other upgrade dismisses the
// hint.
TEST_F(MenuUITest, APurchaseBelowThePriceChangesNothingButHidesTheHint) {
    data().Coin = 25;
    data().CoinUpgradeSpeed = 20.f;
    data().CoinUpgradePower = 26.62f;  // 26: one coin short
    play->Tutorial = true;
    OpenMenu();
    ASSERT_TRUE(HintShown());
    const DataGame before = data();
    const int levelUps = Plays("levelup");
    Click(menu->ButtonUpgradePower);
    EXPECT_EQ(data().Coin, before.Coin);
    EXPECT_EQ(data().FirePower, before.FirePower);
    EXPECT_EQ(data().CoinUpgradePower, before.CoinUpgradePower);
    EXPECT_EQ(Plays("levelup"), levelUps);
    EXPECT_FALSE(HintShown());
}

// Each case presses one button with the largest possible purse and a value at or near its limit. A
// price of 2.0e9 would grow to 2.2e9, beyond what an int can hold, so it has to be capped before
// it is ever converted for charging.
TEST_F(MenuUITest, PricesAndUpgradesStopAtTheTopOfTheirRanges) {
    using RR = RecordRanges;
    constexpr int kIntMax = std::numeric_limits<int>::max();
    struct Case {
        const char* name;
        bool speed;  // which button
        float price;
        float firePower;
        int fireSpeed;
        bool bought;
        float priceAfter;
    };
    const Case cases[] = {
        {"a price near the top rises only to it", true, 2.0e9f, 1.f, 5, true, RR::MAX_PRICE},
        {"the top price stays", false, RR::MAX_PRICE, 1.f, 5, true, RR::MAX_PRICE},
        {"the fastest cannon sells no more speed", true, 20.f, 1.f, RR::MAX_FIRE_SPEED, false,
         20.f},
        {"the strongest sells no more power", false, 20.f, RR::MAX_FIRE_POWER, 5, false, 20.f},
        {"power rises only to the top", false, 20.f, RR::MAX_FIRE_POWER - 0.05f, 5, true, 22.f},
    };
    OpenMenu();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        data().Coin = kIntMax;
        // Starts the purchase counter at the largest int, so that a speed purchase adding one
        // without a check would overflow. It must stay where it is.
        data().NumUpgradeSpeed = kIntMax;
        data().FirePower = c.firePower;
        data().FireSpeed = c.speed ? c.fireSpeed : 5;
        (c.speed ? data().CoinUpgradeSpeed : data().CoinUpgradePower) = c.price;
        Click(c.speed ? menu->ButonUpgradeSpeed : menu->ButtonUpgradePower);
        const float price = c.speed ? data().CoinUpgradeSpeed : data().CoinUpgradePower;
        EXPECT_EQ(price, c.priceAfter);
        // The charge is the price before the rise, and a refused purchase costs nothing even
        // though the purse could cover it: an upgrade already at its top is not for sale.
        EXPECT_EQ(data().Coin, c.bought ? kIntMax - static_cast<int>(c.price) : kIntMax);
        EXPECT_LE(data().FirePower, RR::MAX_FIRE_POWER);
        EXPECT_LE(data().FireSpeed, RR::MAX_FIRE_SPEED);
        EXPECT_EQ(data().NumUpgradeSpeed, kIntMax);
        // Both prices go back to 20 so that a capped price from one case doesn't reach the next,
        // which sets only the price of the button it presses.
        data().CoinUpgradeSpeed = data().CoinUpgradePower = 20.f;
    }
}

// The refusal moves the button itself, so its place is recorded before the first click. By 0.5 s
// after the second click the button must be back there; a shake that took its current place as the
// origin could leave it shifted after repeated taps.
TEST_F(MenuUITest, AnUpgradeTheCoinsDoNotCoverShakesAndSaysNoThenRestsWhereItWas) {
    data().Coin = 5;
    data().CoinUpgradeSpeed = 20.f;
    OpenMenu();
    engine::Transform& button = menu->ButonUpgradeSpeed->transform();
    const engine::Vec2 rest = button.localPosition();
    Click(menu->ButonUpgradeSpeed);
    Click(menu->ButonUpgradeSpeed);  // a second tap restarts the shake from the rest place
    EXPECT_EQ(Plays("refuse"), 2);
    EXPECT_EQ(data().Coin, 5);
    RunSeconds(0.1f);
    EXPECT_GT(std::fabs(button.localPosition().x - rest.x), 1.f) << "shaking";
    RunSeconds(0.4f);
    EXPECT_NEAR(button.localPosition().x, rest.x, 1e-3f);
    EXPECT_NEAR(button.localPosition().y, rest.y, 1e-3f);
    data().Coin = 100;
    Click(menu->ButonUpgradeSpeed);
    EXPECT_EQ(Plays("refuse"), 2) << "a purchase says no more";
}

// Only speed purchases advance the mission counter. The dot stays off after ten power and nine
// speed purchases and lights on the tenth speed purchase, within the click itself.
TEST_F(MenuUITest, TenSpeedPurchasesCompleteTheUpgradeMissionButPowerPurchasesDoNot) {
    data().Coin = 100000;
    OpenMenu();
    for (int i = 0; i < 10; ++i) Click(menu->ButtonUpgradePower);
    EXPECT_EQ(data().NumUpgradeSpeed, 0);
    EXPECT_FALSE(menu->ImageDot->gameObject()->activeSelf());
    for (int i = 0; i < 9; ++i) Click(menu->ButonUpgradeSpeed);
    EXPECT_FALSE(menu->ImageDot->gameObject()->activeSelf());
    Click(menu->ButonUpgradeSpeed);
    EXPECT_EQ(data().NumUpgradeSpeed, 10);
    EXPECT_TRUE(menu->ImageDot->gameObject()->activeSelf());
}

TEST_F(MenuUITest, TheFirstLossHintPointsAtAnAffordableSpeedUpgradeUntilAPurchase) {
    data().Coin = 20;
    play->Tutorial = true;  // the first loss ever
    // Read before the menu opens, because opening starts the arrow's movement and a later reading
    // could catch it partway.
    const float laidOut = ArrowY();
    OpenMenu();
    EXPECT_FALSE(play->Tutorial);
    ASSERT_TRUE(HintShown());
    // The arrow bobs 10 units down and back, 0.3 s each way, for as long as the hint shows.
    float lowest = laidOut, highest = -1e9f;
    // At 60 frames a second, 72 frames are 1.2 s, or two full bobs of 0.6 s, so a movement that
    // ran once and stopped partway or drifted downwards would show. The loose 0.5 below allows for
    // frames that miss the exact turning point.
    for (int i = 0; i < 72; ++i) {
        RunFrames(1);
        lowest = std::min(lowest, ArrowY());
        highest = std::max(highest, ArrowY());
    }
    EXPECT_NEAR(lowest, laidOut - 10.f, 0.5f);
    EXPECT_LE(highest, laidOut + 0.01f);

    Click(menu->ButonUpgradeSpeed);
    EXPECT_FALSE(HintShown());
    // Hiding the hint also has to put the arrow back, or the next showing would bob from wherever
    // it had stopped.
    EXPECT_FLOAT_EQ(ArrowY(), laidOut);
    menu->Open();  // the flag was cleared: no hint again
    EXPECT_FALSE(HintShown());
}

// With 19 coins against a price of 20 the hint is withheld, yet opening still uses up the tutorial
// flag. The hint is not postponed to a later visit.
TEST_F(MenuUITest, TheHintStaysHiddenWhenTheSpeedUpgradeIsNotAffordable) {
    data().Coin = 19;
    play->Tutorial = true;
    OpenMenu();
    EXPECT_FALSE(HintShown());
    EXPECT_FALSE(play->Tutorial);
}

TEST_F(MenuUITest, FlyingCoinsCreditTheWholeAmountOnceWhenTheFirstArrives) {
    data().Coin = 10;  // nothing affordable until the coins land
    OpenMenu();
    ASSERT_FALSE(menu->FlashSpeed->activeSelf());
    const size_t before = MenuChildren();
    const int flyPlays = Plays("coin_fly");
    // Saving and crediting are separate steps: the stored record holds 10 + 40 = 50 at once, while
    // the record in memory stays at 10 until a coin lands. Quitting mid-flight therefore loses
    // nothing.
    menu->StartAddCoinEffect(40);
    EXPECT_EQ(StoredCoin(), 50) << "the coins in flight are saved as they start";
    // engine::Ref turns false once its object is destroyed, which is how the loop below sees a
    // coin land. Their number varies from 20 to 29, so it is checked as a range.
    std::vector<engine::Ref<engine::GameObject>> coins;
    for (engine::GameObject* c : CoinsSince(before)) coins.emplace_back(c);
    EXPECT_GE(coins.size(), 20u);
    EXPECT_LE(coins.size(), 29u);
    EXPECT_EQ(Plays("coin_fly"), flyPlays + 1);
    EXPECT_EQ(data().Coin, 10);

    // Credited in the frame the first coin lands, whatever the others are doing; once.
    for (int frame = 0; frame < 120; ++frame) {
        RunFrames(1);
        // The first coin created is also the first to land. As long as it exists the balance must
        // be 10, and from the frame it is gone exactly 50, so a credit per coin or a late one
        // fails on the frame where it happens.
        EXPECT_EQ(data().Coin, coins[0] ? 10 : 50) << "frame " << frame;
    }
    for (const auto& coin : coins) EXPECT_FALSE(coin);
    EXPECT_EQ(data().Coin, 50);
    EXPECT_TRUE(menu->FlashSpeed->activeSelf()) << "prices refreshed on arrival";
    EXPECT_EQ(MenuChildren(), before);
}

// Closing deactivates the menu, yet the flight must carry on to its end: the coins are credited,
// removed from the menu's children, and the prices repainted. With 75 coins the speed price is
// affordable, hence the full alpha.
TEST_F(MenuUITest, CoinsInFlightAreCreditedWhileTheMenuIsClosed) {
    OpenMenu();
    const size_t before = MenuChildren();
    menu->StartAddCoinEffect(75);
    menu->Close();
    RunSeconds(2.f);
    EXPECT_FALSE(menu->gameObject()->activeSelf());
    EXPECT_EQ(data().Coin, 75);
    EXPECT_EQ(MenuChildren(), before);
    EXPECT_EQ(PriceText(menu->ButonUpgradeSpeed)->color().a, 1.f)
        << "prices refreshed behind the closed menu";
}

// Destroying the menu after two frames takes the flying coins with it before any could land. The
// amount must then be credited at once, and the promised total must fall to 0, or the same coins
// would still be counted as owed on top of the balance.
TEST_F(MenuUITest, CoinsInFlightLandWhenTheMenuGoesAway) {
    OpenMenu();
    menu->StartAddCoinEffect(75);
    RunFrames(2);
    engine::Destroy(menu->gameObject());
    RunFrames(2);
    EXPECT_EQ(data().Coin, 75);
    EXPECT_EQ(Preference::Instance().Wallet.Promised(), 0);
}

TEST_F(MenuUITest, ACreditFromAnywhereRefreshesThePricesAndTheMissionsMark) {
    data().Coin = 10;
    OpenMenu();
    ASSERT_FALSE(menu->FlashSpeed->activeSelf());
    Preference::Instance().Wallet.Credit(30);
    EXPECT_TRUE(menu->FlashSpeed->activeSelf());
    // Writing the record directly leaves the dot off even though a boss kill completes a mission.
    // The change of balance that follows is what makes the menu look again, and spending counts as
    // much as earning: 10 + 30 - 40 leaves 0.
    data().NumBossKill = 1;
    ASSERT_FALSE(menu->ImageDot->gameObject()->activeSelf());
    Preference::Instance().Wallet.Spend(40);
    EXPECT_FALSE(menu->FlashSpeed->activeSelf());
    EXPECT_TRUE(menu->ImageDot->gameObject()->activeSelf());
}

TEST_F(MenuUITest, NoCoinsFlyingForNothingStillPlaysTheWholeAnimation) {
    OpenMenu();
    const size_t before = MenuChildren();
    menu->StartAddCoinEffect(0);
    EXPECT_GE(MenuChildren() - before, 20u);
    RunSeconds(2.f);
    EXPECT_EQ(MenuChildren(), before);
    EXPECT_EQ(data().Coin, 0);
}

// CurrentLevel counts from zero, so 7 is the eighth level and the card reads "Lv 8". The values 6
// and 7 sit on either side of the threshold. The card's text is filled in even while the switch is
// hidden.
TEST_F(MenuUITest, TheModeSwitchShowsFromTheEighthLevelWithTheLevelOnItsCard) {
    const struct {
        int currentLevel;
        bool shown;
    } cases[] = {{0, false}, {6, false}, {7, true}, {30, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.currentLevel);
        data().CurrentLevel = c.currentLevel;
        OpenMenu();
        ASSERT_TRUE(menu->ModeGame);
        EXPECT_EQ(menu->ModeGame->gameObject()->activeInHierarchy(), c.shown);
        EXPECT_EQ(TextOf(menu->ModeGame->TextLevel), "Lv " + std::to_string(c.currentLevel + 1));
    }
}

// The record's level 6 is shown as "Lv 7", and 12345 is shortened to "12.3K". The mode is read
// when the menu opens, so after switching to survival it has to be opened again for the panels to
// swap.
TEST_F(MenuUITest, OpenShowsTheLevelAboutToBePlayedOrTheBestScoreByMode) {
    data().CurrentLevel = 6;
    data().HighScore = 12345;
    OpenMenu();
    EXPECT_EQ(TextOf(menu->TextLevel), "Lv 7");
    EXPECT_EQ(TextOf(menu->TextHighScore), "12.3K");
    EXPECT_TRUE(PanelShown(menu->TextLevel));
    EXPECT_FALSE(PanelShown(menu->TextHighScore));
    play->SurvivalMode = true;
    menu->Open();
    EXPECT_FALSE(PanelShown(menu->TextLevel));
    EXPECT_TRUE(PanelShown(menu->TextHighScore));
}

TEST_F(MenuUITest, PricesShowWhatIsAffordable) {
    data().Coin = 22;
    data().CoinUpgradeSpeed = 22.f;
    data().CoinUpgradePower = 30.9f;  // shown and charged truncated: 30
    menu->UpgradePrice();

    EXPECT_EQ(PriceText(menu->ButonUpgradeSpeed)->text(), "22");
    EXPECT_EQ(ImageColor(menu->ButonUpgradeSpeed), Color::White());
    EXPECT_TRUE(menu->FlashSpeed->activeSelf());
    EXPECT_FLOAT_EQ(PriceText(menu->ButonUpgradeSpeed)->color().a, 1.f);
    EXPECT_FLOAT_EQ(menu->ImageCoinSpeed->color().a, 1.f);

    EXPECT_EQ(PriceText(menu->ButtonUpgradePower)->text(), "30");
    EXPECT_EQ(ImageColor(menu->ButtonUpgradePower), (Color{0.5f, 0.5f, 0.5f, 1.f}));
    EXPECT_FALSE(menu->FlashPower->activeSelf());
    EXPECT_EQ(PriceText(menu->ButtonUpgradePower)->color(), (Color{1.f, 1.f, 1.f, 0.5f}));
    EXPECT_EQ(menu->ImageCoinPower->color(), (Color{1.f, 1.f, 1.f, 0.5f}));

    data().Coin = 21;  // one short of both
    menu->UpgradePrice();
    EXPECT_FALSE(menu->FlashSpeed->activeSelf());
    EXPECT_EQ(ImageColor(menu->ButonUpgradeSpeed), (Color{0.5f, 0.5f, 0.5f, 1.f}));
    data().Coin = 1500;
    // The setter compares the price it is given with the current coins, 1234 against 1500, so the
    // label and the flash mark change without a call to UpgradePrice().
    menu->SetPriceUpgradePower(1234);
    EXPECT_EQ(PriceText(menu->ButtonUpgradePower)->text(), "1.2K");
    EXPECT_TRUE(menu->FlashPower->activeSelf());
}

TEST_F(MenuUITest, UpgradeTextsFollowTheRecordEveryFrame) {
    RunFrames(1);
    EXPECT_EQ(TextOf(menu->TextFireSpeed), "5 bps");
    EXPECT_EQ(TextOf(menu->TextFirePower), "100%");
    data().FireSpeed = 12;
    // Adding 0.1f ten times to 1 gives slightly more than 2 in single precision. The text must
    // still read 200%, so a percentage rounded up would fail here with 201%.
    for (int i = 0; i < 10; ++i) data().FirePower += 0.1f;  // a single-precision sum just above 2
    ASSERT_GT(data().FirePower, 2.f);
    data().Coin = 2500000;
    RunFrames(1);
    EXPECT_EQ(TextOf(menu->TextFireSpeed), "12 bps");
    EXPECT_EQ(TextOf(menu->TextFirePower), "200%");
    EXPECT_EQ(TextOf(menu->TextCoin), "2.5M");
}

// The first row sits one short of every goal: 500 balls, 10 speed upgrades, 50 runs, 1 boss.
// Entries of the done list follow that order. A mission lights the dot when its goal is reached
// and not yet collected; the first chest does so once two missions are collected, the second once
// all four are.
TEST_F(MenuUITest, MissionDotShowsWhileAMissionOrAChestCanBeCollected) {
    struct Case {
        const char* name;
        int ballShoot, upgradeSpeed, play, bossKill;
        std::vector<bool> done;
        bool chest2, chest4;  // collected
        bool dot;
    } cases[] = {
        {"nothing done", 499, 9, 49, 0, {false, false, false, false}, false, false, false},
        {"500 balls", 500, 0, 0, 0, {false, false, false, false}, false, false, true},
        {"500 balls collected", 500, 0, 0, 0, {true, false, false, false}, false, false, false},
        {"10 speed upgrades", 0, 10, 0, 0, {false, false, false, false}, false, false, true},
        {"50 runs", 0, 0, 50, 0, {false, false, false, false}, false, false, true},
        {"a boss", 0, 0, 0, 1, {false, false, false, false}, false, false, true},
        {"two collected: the first chest",
         500,
         10,
         0,
         0,
         {true, true, false, false},
         false,
         false,
         true},
        {"two collected, chest taken",
         500,
         10,
         0,
         0,
         {true, true, false, false},
         true,
         false,
         false},
        {"all collected: the second chest",
         900,
         20,
         70,
         3,
         {true, true, true, true},
         true,
         false,
         true},
        {"everything collected", 900, 20, 70, 3, {true, true, true, true}, true, true, false},
        {"a short list counts as not collected", 500, 0, 0, 0, {true}, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        data().NumBallShoot = c.ballShoot;
        data().NumUpgradeSpeed = c.upgradeSpeed;
        data().NumPlay = c.play;
        data().NumBossKill = c.bossKill;
        // The last case stores a list with one entry instead of four. Reading the flags must check
        // the length first, and missing entries count as not collected, so no chest is offered
        // either.
        data().DoneMi = c.done;
        data().DoneMi2 = c.chest2;
        data().DoneMi4 = c.chest4;
        menu->UpdateMission();
        EXPECT_EQ(menu->ImageDot->gameObject()->activeSelf(), c.dot);
    }
}

// The call has to be ignored in every other state: starting from PAUSE or GAMEOVER would throw
// away a run in progress or its result.
TEST_F(MenuUITest, StartGameStartsARunOnlyFromStart) {
    for (Status status : {Status::PLAYING, Status::GAMEOVER, Status::WAIT, Status::PAUSE}) {
        play->GameStatus = status;
        menu->StartGame();
        EXPECT_EQ(play->GameStatus, status);
    }
    play->GameStatus = Status::START;
    menu->StartGame();
    EXPECT_EQ(play->GameStatus, Status::PLAYING);
}

// The start area fills the space the buttons lie over, so a button must take the press for itself.
// That holds for the upgrade buttons too, although with an empty purse their press buys nothing.
TEST_F(MenuUITest, APressBetweenTheBarsStartsTheRunButTheBarsButtonsDoNot) {
    OpenMenu();
    play->GameStatus = Status::START;
    for (const engine::Ref<engine::ui::Button>* button :
         {&menu->ButtonSetting, &menu->ButtonRank, &menu->ButtonShopCanon,
          &menu->ButtonDailyMission, &menu->ButonUpgradeSpeed, &menu->ButtonUpgradePower}) {
        Press(CentreOf(*button));
        EXPECT_EQ(play->GameStatus, Status::START) << (*button)->gameObject()->name;
    }
    Press({360.f, 700.f});
    EXPECT_EQ(play->GameStatus, Status::PLAYING);
}

TEST_F(MenuUITest, EveryPanelFitsInsideItsBarSoHidingTakesItFullyOffScreen) {
    // The bars slide out by their own height: anything sticking out of a bar would stay visible.
    const engine::Ref<engine::ui::RectTransform> bars[] = {menu->Top, menu->Bottom, hud->Top};
    for (const auto& bar : bars) {
        const engine::Rect outer = bar->worldRect();
        std::vector<engine::ui::RectTransform*> inside;
        // Inactive panels are collected as well, since they may be shown later. Only the vertical
        // edges are compared because the bars move vertically, and half a unit is allowed for
        // rounding in the layout.
        bar->gameObject()->GetComponentsInChildren(inside, true);
        for (engine::ui::RectTransform* rt : inside) {
            const engine::Rect r = rt->worldRect();
            EXPECT_GE(r.y, outer.y - 0.5f) << rt->gameObject()->name;
            EXPECT_LE(r.yMax(), outer.yMax() + 0.5f) << rt->gameObject()->name;
        }
    }
}

}  // namespace
