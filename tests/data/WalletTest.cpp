// The coin balance's one owner: credits, spending, promised coins and who hears of a change.
#include <gtest/gtest.h>

#include <limits>

#include "PreferenceFixture.h"
#include "data/DataGameXml.h"
#include "data/RecordProblems.h"

namespace {

constexpr int32_t kMax = std::numeric_limits<int32_t>::max();

class WalletTest : public PreferenceFixture {
  protected:
    Wallet& wallet() { return Preference::Instance().Wallet; }
    DataGame& data() { return Preference::Instance().DataGame; }
    int32_t StoredCoin() {
        DataGame stored;
        RecordProblems problems;
        DataGameXml::Read(store.GetString(Preference::DATA), stored, problems);
        return stored.Coin;
    }
};

TEST_F(WalletTest, CreditsSaturateAndSpendingNeverGoesBelowZero) {
    struct Case {
        int32_t balance;
        int64_t credit;
        int64_t price;
        bool spent;
        int32_t after;
    };
    for (const Case& c : {
             Case{10, 5, 15, true, 0}, Case{10, 0, 11, false, 10},
             Case{10, -50, 5, true, 5},  // a negative credit takes nothing
             Case{kMax - 1, 10, 0, true, kMax},
             Case{kMax, std::numeric_limits<int64_t>::max(), kMax, true, 0},
             Case{5, 0, -3, false, 5},  // a negative price gives nothing
             Case{-7, 2, 1, true, 1},   // a balance gone wrong counts from 0
         }) {
        data().Coin = c.balance;
        wallet().Credit(c.credit);
        EXPECT_EQ(wallet().Spend(c.price), c.spent) << c.balance << " + " << c.credit;
        EXPECT_EQ(wallet().Balance(), c.after) << c.balance << " + " << c.credit;
        EXPECT_GE(data().Coin, 0);
    }
}

TEST_F(WalletTest, PromisedCoinsAreStoredAtOnceAndLandOnce) {
    data().Coin = 50;
    const Wallet::Ticket a = wallet().Promise(100);
    const Wallet::Ticket b = wallet().Promise(7);
    EXPECT_EQ(wallet().Promise(0), Wallet::kNoTicket);
    EXPECT_EQ(wallet().Balance(), 50) << "not spendable before it lands";
    ASSERT_TRUE(Preference::Instance().SaveData());
    EXPECT_EQ(StoredCoin(), 157) << "but saved as the player's";
    EXPECT_EQ(data().Coin, 50) << "saving leaves the balance in memory";

    wallet().Land(a);
    wallet().Land(a);
    EXPECT_EQ(wallet().Balance(), 150);
    EXPECT_EQ(wallet().Raise(b, 3), b) << "an open promise grows";
    const Wallet::Ticket c = wallet().Raise(a, 20);
    EXPECT_NE(c, a) << "a landed one is promised anew";
    wallet().LandAll();
    EXPECT_EQ(wallet().Balance(), 180);
    EXPECT_EQ(wallet().Promised(), 0);
    ASSERT_TRUE(Preference::Instance().SaveData());
    EXPECT_EQ(StoredCoin(), 180);

    data().Coin = kMax - 5;
    wallet().Promise(kMax);
    wallet().Promise(kMax);
    EXPECT_EQ(wallet().StoredBalance(), kMax);
}

TEST_F(WalletTest, ListenersHearEveryChangeUntilRemoved) {
    int heard = 0;
    int second = 0;
    const int id = wallet().AddListener([&] { ++heard; });
    int other = 0;
    other = wallet().AddListener([&] {
        ++second;
        wallet().RemoveListener(other);  // removing itself while told
    });
    data().Coin = 10;
    wallet().Credit(5);
    wallet().Spend(3);
    EXPECT_FALSE(wallet().Spend(100)) << "a refusal changes nothing";
    wallet().Land(wallet().Promise(4));
    wallet().Promise(9);  // promising alone changes no balance
    EXPECT_EQ(heard, 3);
    EXPECT_EQ(second, 1);
    wallet().RemoveListener(id);
    wallet().Credit(1);
    EXPECT_EQ(heard, 3);
}

}  // namespace
