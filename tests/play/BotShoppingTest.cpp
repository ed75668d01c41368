#include <gtest/gtest.h>

#include "content/ui/CannonCatalogue.h"
#include "play/AutoPlayFixture.h"
#include "shop/DialogShopCanon.h"

namespace {

class BotShoppingTest : public AutoPlayFixture {
  protected:
    bool Playing() const { return play->GameStatus == Status::PLAYING; }
};

TEST_F(BotShoppingTest, TheBotPagesToTheNextDearerCannonBuysItAndPlaysIt) {
    Run(1.f);
    data().CannonStatuses[2].IsOpen = true;  // owned: the next one wanted is 3
    const int price = content::kCannonCatalogue[3].price;
    data().Coin = price + 5;
    // Either upgrade would cost as much as the cannon, so buying one would leave too little for
    // it. The 5 coins left at the end show that only the cannon was paid for.
    data().CoinUpgradeSpeed = data().CoinUpgradePower = static_cast<float>(price);  // saves
    StartBot();
    ASSERT_TRUE(RunUntil([&] { return Playing(); }, 12.f));
    EXPECT_TRUE(data().CannonStatuses[3].IsOpen);
    EXPECT_EQ(data().CurrenCanon, 3);
    EXPECT_EQ(data().Coin, 5);
    EXPECT_EQ(play->Canon->CanonId, 3);
    ASSERT_NE(Made<DialogShopCanon>(), nullptr);
    EXPECT_FALSE(Made<DialogShopCanon>()->IsOpen());
}

TEST_F(BotShoppingTest, TheBotGoesBackToItsBestOwnedCannonAfterATrial) {
    Run(1.f);
    data().CannonStatuses[4].IsOpen = true;
    // Nothing can be bought, so the shop is opened only to choose.
    data().Coin = 0;
    StartBot();
    ASSERT_TRUE(RunUntil([&] { return Playing(); }, 12.f));
    EXPECT_EQ(play->Canon->CanonId, 4) << "selected through the shop's use button";
    ASSERT_NE(Made<DialogShopCanon>(), nullptr);
    EXPECT_GE(Made<DialogShopCanon>()->ShowCount(), 1);
}

// The wanted cannon has trial runs: its card offers USE, not BUY. Rich or not, the bot plays the
// trial and keeps upgrading meanwhile instead of saving for a purchase it cannot make.
TEST_F(BotShoppingTest, TheBotPlaysTheTrialsOfTheCannonItWantsAndKeepsUpgrading) {
    const int price = content::kCannonCatalogue[2].price;
    struct Case {
        int coins;
        float upgradePrice;  // a tenth of the cannon's price or more: the bot would save
    } cases[] = {{price * 4, static_cast<float>(price)}, {price / 2, price / 10.f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.coins);
        Run(1.f);
        data().CannonStatuses[2].NumTry = 2;
        data().Coin = c.coins;
        data().CoinUpgradeSpeed = data().CoinUpgradePower = c.upgradePrice;
        StartBot();
        ASSERT_TRUE(RunUntil([&] { return Playing(); }, 15.f));
        EXPECT_EQ(play->Canon->CanonId, 2);
        EXPECT_EQ(data().CannonStatuses[2].NumTry, 1) << "one trial run spent";
        EXPECT_FALSE(data().CannonStatuses[2].IsOpen);
        EXPECT_LT(data().Coin, c.coins) << "upgrades bought";
        EXPECT_GT(data().CoinUpgradeSpeed + data().CoinUpgradePower, 2.f * c.upgradePrice);
        // Back to the menu for the next case, the trial cannon put away.
        bot.reset();
        play->ContinueGameOver();
        play->SetCanon(0);
        Run(0.5f);
    }
}

}  // namespace
