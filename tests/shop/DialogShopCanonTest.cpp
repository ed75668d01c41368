#include <gtest/gtest.h>

#include <vector>

#include "../dialogs/DialogFixture.h"
#include "app/TavikPool.h"
#include "data/FormatUtil.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/skeleton/SkeletonGraphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollSnap.h"
#include "screens/RefuseShake.h"
#include "shop/BulletUI.h"
#include "shop/CanonItem.h"
#include "shop/DialogShopCanon.h"
#include "shop/RocketUI.h"

namespace {

class DialogShopCanonTest : public DialogFixture {
  protected:
    DialogShopCanon* Open(int id) {
        DialogShopCanon* shop = dialogs().DialogShopCanon();
        shop->Show(id);
        RunSeconds(0.5f);
        return shop;
    }
    static bool Shown(const engine::Component* c) { return c && c->gameObject()->activeSelf(); }
    int Plays(const char* clip) {
        auto& device =
            dynamic_cast<engine::NullAudioDevice&>(world->System<engine::AudioSystem>().device());
        return device.CountPlays(clip);
    }
    static std::string UseLabel(DialogShopCanon* shop) {
        auto* t = shop->ButtonUse->gameObject()->GetComponentInChildren<engine::ui::Text>(true);
        return t ? t->text() : "";
    }
    int ActivePreviews(DialogShopCanon* shop) const {
        std::vector<BulletUI*> all;
        shop->gameObject()->GetComponentsInChildren<BulletUI>(all);
        return static_cast<int>(all.size());
    }
};

TEST_F(DialogShopCanonTest, TheMenuButtonOpensAtTheSelectedCannonAndShowFocusesAGivenOne) {
    data().CurrenCanon = 1;
    Click(play->MenuUI->ButtonShopCanon);
    RunSeconds(0.5f);
    DialogShopCanon* shop = dialogs().DialogShopCanon();
    ASSERT_TRUE(shop->IsOpen());
    ASSERT_NE(shop->_currentCanonItem, nullptr);
    EXPECT_EQ(shop->_currentCanonItem->CanonId, 1);
    EXPECT_EQ(TextOf(shop->TextName), shop->GetCanonItem(1)->CanonName);

    shop->Hide();
    RunSeconds(0.5f);
    shop->Show(5);
    RunFrames(1);
    ASSERT_NE(shop->_currentCanonItem, nullptr);
    EXPECT_EQ(shop->_currentCanonItem->CanonId, 1) << "not yet: the list lays out first";
    RunFrames(2);
    ASSERT_NE(shop->_currentCanonItem, nullptr);
    EXPECT_EQ(shop->_currentCanonItem->CanonId, 5);
    EXPECT_TRUE(shop->_currentCanonItem->_isFocus);
    EXPECT_FLOAT_EQ(shop->_currentCanonItem->SkeletonGraphic->transform().localScale().x, 1.2f);
    EXPECT_FLOAT_EQ(shop->GetCanonItem(4)->SkeletonGraphic->transform().localScale().x, 0.9f);
    EXPECT_FALSE(shop->GetCanonItem(4)->_isFocus);
}

TEST_F(DialogShopCanonTest, OffersUseBuyOrTrialAsTheRecordSays) {
    DialogShopCanon* shop = Open(0);
    CanonItem* free = shop->GetCanonItem(3);
    free->PriceCoin = 0;  // a free cannon, not owned
    shop->SetFocus(free);
    EXPECT_TRUE(Shown(shop->ButtonUse.Get()));
    EXPECT_FALSE(Shown(shop->ButtonBuy.Get()));
    EXPECT_EQ(UseLabel(shop), "USE");
    Click(shop->ButtonUse);
    RunSeconds(0.5f);
    EXPECT_EQ(play->Canon->CanonId, 3);
    EXPECT_FALSE(data().CannonStatuses[3].IsOpen) << "using a free cannon does not own it";

    data().CannonStatuses[4].NumTry = 2;
    shop = Open(4);
    EXPECT_TRUE(Shown(shop->ButtonUse.Get()));
    EXPECT_FALSE(Shown(shop->ButtonBuy.Get()));
    EXPECT_EQ(UseLabel(shop), "USE\n(2 time)");

    data().CannonStatuses[4].NumTry = 0;
    shop->SetFocus(shop->GetCanonItem(4));
    EXPECT_FALSE(Shown(shop->ButtonUse.Get()));
    EXPECT_TRUE(Shown(shop->ButtonBuy.Get()));
    EXPECT_EQ(TextOf(shop->TextPrice),
              FormatUtil::FormatMoneyDetail(shop->GetCanonItem(4)->PriceCoin));
}

TEST_F(DialogShopCanonTest, BuyingWithExactlyThePriceLeavesNothingAndSelectsIt) {
    DialogShopCanon* shop = Open(2);
    const int price = shop->GetCanonItem(2)->PriceCoin;
    ASSERT_GT(price, 0);
    data().Coin = price - 1;
    const engine::Vec2 buyAt = shop->ButtonBuy->transform().localPosition();
    Click(shop->ButtonBuy);
    RunFrames(2);
    // Too few coins: it closes, with the refusal of the upgrade buttons and a word why.
    auto* shake = shop->ButtonBuy->gameObject()->GetComponent<RefuseShake>();
    EXPECT_TRUE(shake && shake->IsShaking());
    EXPECT_EQ(Plays("refuse"), 1);
    EXPECT_TRUE(Active(dialogs().Toast()));
    EXPECT_EQ(TextOf(dialogs().Toast()->Text), "Not enough coins");
    RunSeconds(0.5f);
    EXPECT_FALSE(shop->IsOpen());
    EXPECT_FALSE(data().CannonStatuses[2].IsOpen);
    EXPECT_EQ(data().Coin, price - 1);
    RunSeconds(1.f);
    EXPECT_FALSE(Active(dialogs().Toast())) << "the toast closes itself";
    // The shake outlasts the closing; the button is back in its place when the shop reopens.
    shop = Open(2);
    EXPECT_EQ(shop->ButtonBuy->transform().localPosition(), buyAt);

    data().Coin = price;
    shop = Open(2);
    Click(shop->ButtonBuy);
    RunSeconds(0.6f);
    EXPECT_EQ(data().Coin, 0);
    EXPECT_TRUE(data().CannonStatuses[2].IsOpen);
    EXPECT_EQ(data().CurrenCanon, 2);
    EXPECT_EQ(play->Canon->CanonId, 2);
}

TEST_F(DialogShopCanonTest, LevelLocksOnCannonsEightAndNine) {
    struct Case {
        int id, level;
        bool owned, locked;
    };
    for (const Case& c :
         {Case{9, 49, false, true}, Case{9, 50, false, false}, Case{9, 10, true, false},
          Case{8, 19, false, true}, Case{8, 20, false, false}}) {
        data().CurrentLevel = c.level;
        data().CannonStatuses[static_cast<size_t>(c.id)].IsOpen = c.owned;
        DialogShopCanon* shop = Open(c.id);
        CanonItem* card = shop->GetCanonItem(c.id);
        SCOPED_TRACE(testing::Message() << "cannon " << c.id << " level " << c.level);
        EXPECT_EQ(Shown(shop->TextUnlock.Get()), c.locked);
        if (c.locked) {
            EXPECT_EQ(TextOf(shop->TextUnlock), "Clear level <color=yellow>" +
                                                    std::to_string(c.id == 9 ? 50 : 20) +
                                                    "</color> to unlock");
            EXPECT_FALSE(Shown(shop->ButtonUse.Get()));
            EXPECT_FALSE(Shown(shop->ButtonBuy.Get()));
            EXPECT_FALSE(card->_isFocus) << "a locked card does not fire";
            EXPECT_EQ(card->SkeletonGraphic->color(), engine::Color::Black());
        } else {
            EXPECT_TRUE(Shown(shop->ButtonUse.Get()) || Shown(shop->ButtonBuy.Get()));
            EXPECT_EQ(card->SkeletonGraphic->color(), engine::Color::White());
        }
        shop->Hide();
        RunSeconds(0.4f);
    }
}

TEST_F(DialogShopCanonTest, ArrowsPageAndDimAtTheEndsBackCloses) {
    DialogShopCanon* shop = Open(0);
    auto alpha = [](const engine::Ref<engine::ui::Button>& b) {
        return b->gameObject()->GetComponent<engine::ui::Image>()->color().a;
    };
    EXPECT_FLOAT_EQ(alpha(shop->ButtonPre), 0.1f);
    EXPECT_FLOAT_EQ(alpha(shop->ButtonNext), 0.5f);
    Click(shop->ButtonNext);
    RunFrames(2);
    EXPECT_EQ(shop->_currentCanonItem, nullptr) << "no card is focused while the list moves";
    RunSeconds(1.f);
    ASSERT_NE(shop->_currentCanonItem, nullptr);
    EXPECT_EQ(shop->_currentCanonItem->CanonId, 1);
    EXPECT_FLOAT_EQ(alpha(shop->ButtonPre), 0.5f);

    shop->SetFocus(shop->CanonItems.back());
    EXPECT_FLOAT_EQ(alpha(shop->ButtonNext), 0.1f) << "the last card of the catalogue";
    PressBack();
    RunSeconds(0.4f);
    EXPECT_FALSE(shop->IsOpen());
}

TEST_F(DialogShopCanonTest, TheFocusedCardFiresPreviewsThroughThePool) {
    DialogShopCanon* shop = Open(4);  // rockets
    RunSeconds(0.3f);
    EXPECT_GT(ActivePreviews(shop), 0);
    std::vector<RocketUI*> rockets;
    shop->gameObject()->GetComponentsInChildren<RocketUI>(rockets);
    EXPECT_EQ(rockets.size(), 0u) << "under 0.83 s of focus: no preview rocket";
    RunSeconds(0.6f);
    shop->gameObject()->GetComponentsInChildren<RocketUI>(rockets);
    EXPECT_EQ(rockets.size(), 2u);
    // Bullets leave above the list and come back to the pool: the number in flight levels off.
    RunSeconds(1.f);
    const int settled = ActivePreviews(shop);
    RunSeconds(1.f);
    EXPECT_NEAR(ActivePreviews(shop), settled, 6);
}

// The play control side: trial runs are spent one per run, and a cannon neither owned nor on
// trial falls back to cannon 0.
TEST_F(DialogShopCanonTest, TrialRunsAreSpentAndTheCannonFallsBackToZero) {
    data().CannonStatuses[6].NumTry = 2;
    play->SetCanon(6);
    RunSeconds(0.6f);
    for (int run = 0; run < 2; ++run) {
        play->StartGame();
        RunSeconds(0.2f);
        EXPECT_EQ(play->Canon->CanonId, 6) << "run " << run;
        play->ContinueGameOver();
        RunSeconds(0.6f);
    }
    EXPECT_EQ(data().CannonStatuses[6].NumTry, 0);
    EXPECT_EQ(play->Canon->CanonId, 0);
    EXPECT_EQ(data().CurrenCanon, 0);
}

}  // namespace

namespace {

TEST_F(DialogShopCanonTest, APreviewBulletGoesBackOnTheFirstStepAboveTheTop) {
    DialogShopCanon* shop = Open(0);
    CanonItem* card = shop->GetCanonItem(0);
    shop->SetFocus(nullptr);  // no more volleys of its own
    card->SpawnBullet(card->BulletEmitter->transform().position(), 1);
    std::vector<BulletUI*> all;
    shop->gameObject()->GetComponentsInChildren<BulletUI>(all);
    ASSERT_FALSE(all.empty());
    BulletUI* bullet = all.back();
    bullet->transform().SetLocalPosition({0.f, BulletUI::kTop - 10.f});
    engine::Time::deltaTime = 0.01f;  // 8 units a step
    bullet->FixedUpdate();
    EXPECT_TRUE(bullet->gameObject()->activeSelf()) << "at 298: still flying";
    bullet->FixedUpdate();
    EXPECT_FALSE(bullet->gameObject()->activeSelf()) << "at 306: back in the pool";
    EXPECT_EQ(TavikPool::Spawn(card->BulletPrefab, nullptr), bullet->gameObject());
}

// The card list is clipped by a rectangle inside the panel, which slides with it: neighbours
// beside the focused card end at the panel's frame and no card is drawn once the panel has gone.
TEST_F(DialogShopCanonTest, TheCardListIsClippedInsideThePanel) {
    DialogShopCanon* shop = Open(3);
    const engine::ui::RectTransform* clip = nullptr;
    for (auto* r = engine::ui::RectTransform::Of(shop->HorizontalScrollSnap->gameObject()); r;
         r = r->parentRect())
        if (r->rectMask()) clip = r;
    ASSERT_NE(clip, nullptr);
    auto inside = [](const engine::Rect& inner, const engine::Rect& outer) {
        return inner.x >= outer.x && inner.xMax() <= outer.xMax() && inner.y >= outer.y &&
               inner.yMax() <= outer.yMax();
    };
    EXPECT_TRUE(inside(clip->worldRect(), shop->Group->worldRect()));
    EXPECT_LT(clip->worldRect().width, shop->Group->worldRect().width);
    // Every card, the focused one's firing previews included, lies under the clip.
    RunSeconds(1.f);
    ASSERT_GT(ActivePreviews(shop), 0);
    std::vector<BulletUI*> previews;
    shop->gameObject()->GetComponentsInChildren<BulletUI>(previews);
    std::vector<const engine::GameObject*> drawn;
    for (CanonItem* item : shop->CanonItems) drawn.push_back(item->gameObject());
    for (BulletUI* bullet : previews) drawn.push_back(bullet->gameObject());
    for (const engine::GameObject* go : drawn) {
        bool under = false;
        for (auto* r = engine::ui::RectTransform::Of(go); r && !under; r = r->parentRect())
            under = r == clip;
        EXPECT_TRUE(under) << go->name;
    }
    // Half-way through the slide after USE the clip has left with the panel.
    const float before = clip->worldRect().center().x;
    Click(shop->ButtonUse);
    RunSeconds(0.12f);
    EXPECT_NE(clip->worldRect().center().x, before);
    EXPECT_TRUE(inside(clip->worldRect(), shop->Group->worldRect()));
}

}  // namespace
