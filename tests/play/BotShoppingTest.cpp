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
    data().Coin = 0;
    StartBot();
    ASSERT_TRUE(RunUntil([&] { return Playing(); }, 12.f));
    EXPECT_EQ(play->Canon->CanonId, 4) << "selected through the shop's use button";
    ASSERT_NE(Made<DialogShopCanon>(), nullptr);
    EXPECT_GE(Made<DialogShopCanon>()->ShowCount(), 1);
}

// The wanted cannon has trial runs: its card offers USE, not BUY. The bot plays the trial and
// keeps upgrading meanwhile instead of saving for a purchase it cannot make.
TEST_F(BotShoppingTest, TheBotPlaysTheTrialsOfTheCannonItWantsAndKeepsUpgrading) {
    Run(1.f);
    const int price = content::kCannonCatalogue[2].price;
    data().CannonStatuses[2].NumTry = 2;
    data().Coin = price * 4;
    data().CoinUpgradeSpeed = data().CoinUpgradePower = static_cast<float>(price);
    StartBot();
    ASSERT_TRUE(RunUntil([&] { return Playing(); }, 15.f));
    EXPECT_EQ(play->Canon->CanonId, 2);
    EXPECT_EQ(data().CannonStatuses[2].NumTry, 1) << "one trial run spent";
    EXPECT_FALSE(data().CannonStatuses[2].IsOpen);
    EXPECT_LT(data().Coin, price * 4) << "upgrades bought";
    EXPECT_GT(data().CoinUpgradeSpeed + data().CoinUpgradePower, 2.f * static_cast<float>(price));
}

}  // namespace
