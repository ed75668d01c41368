#include <gtest/gtest.h>

#include "PlayStageFixture.h"
#include "engine/physics/BoxCollider2D.h"
#include "gameplay/Coin.h"

namespace {

using engine::ScriptedInput;
using engine::Vec2;

class CoinTest : public PlayStageFixture {
  protected:
    // Runs a level's play with the menu gone, the cannon at rest in the middle.
    void PlayOnAStillField() {
        Play();
        RunSeconds(0.5f);
    }
};

TEST_F(CoinTest, ASmallestBallDropsACoinOfTheDropValueThatFallsToTheFloor) {
    data().FirePower = 10.f;
    data().FireSpeed = 20;
    PlayOnAStillField();
    play->Canon->BoxCollider2D->SetEnabled(false);  // wherever the coin rolls, it stays
    MakeBall(0, 5, {1.6f, 1.f})->Bleed(5.f);
    ASSERT_EQ(field->Coins.size(), 1u);
    engine::Ref<Coin> coin = field->Coins[0];
    EXPECT_EQ(coin->_coinValue, 10);
    EXPECT_FLOAT_EQ(coin->_size, field->HorzExtent / 18.f);
    RunSeconds(3.f);
    ASSERT_TRUE(coin);
    const Vec2 at = coin->transform().position();
    const float floorTop = field->Ground->transform().position().y + field->Ground->size().y * 0.5f;
    EXPECT_NEAR(at.y, floorTop + coin->_size, 0.02f) << "resting on the floor";
    EXPECT_LT(std::fabs(at.x), field->HorzExtent) << "between the walls";
}

TEST_F(CoinTest, TheCannonCollectsACoinLyingOnItsPathAndCreditsBothTallies) {
    data().FirePower = 10.f;
    data().FireSpeed = 20;
    PlayOnAStillField();
    field->SpawnCoin({1.8f, -3.5f});
    field->Coins[0]->Rigidbody2D->SetVelocity({0.f, 0.f});
    RunSeconds(1.f);
    ASSERT_EQ(field->Coins.size(), 1u) << "not reached yet";
    const int coins = data().Coin;
    ScriptedInput::DownAtWorld(0, {2.2f, -3.f});
    RunSeconds(1.f);
    EXPECT_TRUE(field->Coins.empty());
    EXPECT_EQ(data().Coin, coins + 10);
    EXPECT_EQ(play->CurrentCoin, 10);
}

TEST_F(CoinTest, ACoinTouchedInTheAirIsCollectedToo) {
    PlayOnAStillField();
    const float top = play->Canon->transform().position().y + 0.5f;
    field->SpawnCoin({0.f, top});
    RunSeconds(0.2f);
    EXPECT_TRUE(field->Coins.empty());
    EXPECT_EQ(play->CurrentCoin, data().CoinDrop());
}

}  // namespace
