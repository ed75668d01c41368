/*
 * Checks what the bot does in the cannon shop before it starts a run. Each test edits the record
 * while the menu is up, starts the bot and waits for PLAYING, so the purchase or choice must be
 * finished by then.
 */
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

}  // namespace
