#include <gtest/gtest.h>

#include "../gameplay/PlayStageFixture.h"
#include "app/TavikPool.h"
#include "bosses/BombBoss.h"
#include "bosses/Boss.h"
#include "bosses/Boss1.h"
#include "bosses/Boss2.h"
#include "content/templates/Templates.h"
#include "engine/core/Resources.h"
#include "engine/physics/Collision2D.h"
#include "engine/render/Affine2D.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/Slot.h"
#include "gameplay/Coin.h"

namespace {

using engine::Vec2;

class BossTest : public PlayStageFixture {
  protected:
    // A boss level started from the menu: level 5 (the flyer) or 10 (the walker).
    Boss* StartBossLevel(int currentLevel) {
        data().CurrentLevel = currentLevel;
        play->StartGame();
        RunFrames(1);
        return field->Boss.Get();
    }
    int LiveCoins() const {
        int n = 0;
        for (const auto& c : field->Coins)
            if (c && !c->gameObject()->destroying()) ++n;
        return n;
    }
    BombBoss* SpawnBomb(Vec2 at) {
        const auto* prefab = engine::Resources::Load<engine::Prefab>(content::templates::kBombBoss);
        engine::GameObject* go = TavikPool::Spawn(prefab, field->gameObject());
        go->transform().SetPosition(at);
        auto* bomb = go->GetComponent<BombBoss>();
        field->BombBosss.emplace_back(bomb);
        return bomb;
    }
};

TEST_F(BossTest, LevelFiveBringsTheFlyerAndLevelTenTheWalker) {
    Boss* first = StartBossLevel(4);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(dynamic_cast<Boss1*>(first), nullptr);
    EXPECT_EQ(dynamic_cast<Boss2*>(first), nullptr) << "the flyer attacks and throws";
    EXPECT_FLOAT_EQ(first->TimeFire, 2.f);
    EXPECT_FLOAT_EQ(first->TimeSpawnBall, 5.f);
    const Vec2 before = first->transform().position();
    RunSeconds(2.1f);
    const engine::TrackEntry* attack = first->Skeleton->animationState().GetCurrent(0);
    ASSERT_NE(attack, nullptr);
    EXPECT_EQ(attack->animation().name(), first->FireName) << "the first attack";
    RunSeconds(3.4f);  // the first thrown ball
    EXPECT_FLOAT_EQ(first->transform().position().x, before.x) << "it never walks";
    EXPECT_EQ(field->Balls.size(), 1u) << "one ball thrown";
    EXPECT_TRUE(field->BombBosss.empty()) << "no bombs";
    // Nobody fires: its balls end the run, so the level can be lost.
    for (int i = 0; i < 60 * 60 && play->GameStatus == Status::PLAYING; ++i) RunFrames(1);
    EXPECT_NE(play->GameStatus, Status::PLAYING);
    play->ContinueGameOver();
    RunFrames(2);

    Boss* walker = StartBossLevel(9);
    ASSERT_NE(dynamic_cast<Boss1*>(walker), nullptr);
    EXPECT_FLOAT_EQ(walker->TimeFire, 1.5f);
    EXPECT_FLOAT_EQ(walker->TimeSpawnBall, 4.f);
    RunSeconds(0.9f);
    EXPECT_FLOAT_EQ(walker->transform().position().x, 0.f) << "still while it drops in";
    RunSeconds(0.6f);
    EXPECT_GT(walker->transform().position().x, 0.3f) << "pushed to the right once landed";
    // Long enough to cross the field several times: it stays between the walls.
    for (int i = 0; i < 10; ++i) {
        RunSeconds(1.f);
        EXPECT_LT(std::abs(walker->transform().position().x), field->HorzExtent);
    }
}

// The walker turns at the walls on its bumper: every part of its picture, claws included,
// must stay on screen while it walks and attacks.
TEST_F(BossTest, TheWalkersPictureStaysOnScreenAtTheWalls) {
    Boss* walker = StartBossLevel(9);
    ASSERT_NE(dynamic_cast<Boss1*>(walker), nullptr);
    walker->TimeSpawnBall = 1000.f;  // no thrown balls to end the run
    engine::SkeletonAnimation& picture = *walker->Skeleton;
    float left = 0.f, right = 0.f;
    for (int frame = 0; frame < 12 * 60; ++frame) {
        RunFrames(1);
        const engine::Affine2D model = engine::Affine2D::FromTransform(picture.transform());
        for (const engine::Slot& slot : picture.skeleton().slots()) {
            const engine::RegionAttachment* att = slot.attachment();
            if (!att || !att->sprite()) continue;
            const engine::Affine2D m =
                model * slot.bone().worldMatrix() *
                engine::Affine2D::TRS(att->offset, att->rotation, att->scale);
            const engine::Rect r = att->sprite()->localBounds();
            for (Vec2 corner : {Vec2{r.x, r.y}, Vec2{r.xMax(), r.y}, Vec2{r.x, r.y + r.height},
                                Vec2{r.xMax(), r.y + r.height}}) {
                const float x = m.Apply(corner).x;
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
    }
    EXPECT_LT(left, 0.5f - field->HorzExtent) << "it reached the left wall";
    EXPECT_GE(left, -field->HorzExtent - 0.02f);
    EXPECT_GT(right, field->HorzExtent - 0.5f) << "it reached the right wall";
    EXPECT_LE(right, field->HorzExtent + 0.02f);
}

TEST_F(BossTest, SevenBallsStopTheThrowButTheTimerStillRestarts) {
    Boss* boss = StartBossLevel(9);
    ASSERT_TRUE(boss);
    boss->TimeFire = 1000.f;
    boss->TimeSpawnBall = 0.5f;
    for (int i = 0; i < 7; ++i) MakeBall(0, 1000, {-2.f + 0.6f * i, 2.f});
    RunSeconds(0.6f);
    EXPECT_EQ(field->Balls.size(), 7u);
    // One ball fewer: the throw waits for the restarted timer, not the next frame.
    engine::Destroy(field->Balls.back()->gameObject());
    field->Balls.pop_back();
    RunSeconds(0.25f);
    EXPECT_EQ(field->Balls.size(), 6u);
    RunSeconds(0.35f);
    ASSERT_EQ(field->Balls.size(), 7u);
    const Ball* thrown = field->Balls.back().Get();
    EXPECT_GE(thrown->OrigilHearth, 10) << "at least the level number";
    EXPECT_LE(thrown->Size, 2);
}

TEST_F(BossTest, DamageNumbersComeAtEachHundredthOfFullHealth) {
    Boss* boss = StartBossLevel(9);
    boss->SetOrigilHearth(1000.f);
    for (int i = 0; i < 3; ++i) boss->Bleed(3.f);
    EXPECT_FLOAT_EQ(boss->DamageSinceLastNumber(), 9.f) << "small hits add up";
    boss->Bleed(1.f);
    EXPECT_FLOAT_EQ(boss->DamageSinceLastNumber(), 0.f) << "10 is 1 % of 1000: shown";
    boss->Bleed(25.f);
    EXPECT_FLOAT_EQ(boss->DamageSinceLastNumber(), 0.f);
    EXPECT_FLOAT_EQ(boss->Hearth, 965.f);
}

TEST_F(BossTest, TheHalfHealthShowerComesBelowTheHalfAndOnlyOnce) {
    Boss* boss = StartBossLevel(9);
    boss->SetOrigilHearth(241.f);
    boss->Bleed(120.5f);  // 120.5 left: above 241 / 2 = 120 (integer halves)
    boss->Bleed(0.5f);    // 120 left: not below
    EXPECT_FALSE(boss->HalfHealthCoinsGiven());
    EXPECT_EQ(LiveCoins(), 0);
    boss->Bleed(0.5f);
    EXPECT_TRUE(boss->HalfHealthCoinsGiven());
    const int shower = LiveCoins();
    EXPECT_GE(shower, 10);
    EXPECT_LE(shower, 14);
    boss->Bleed(50.f);
    EXPECT_EQ(LiveCoins(), shower) << "never twice";
}

TEST_F(BossTest, AKillingBlowEndsTheFightOnceAndTheBossDiesIn3_7Seconds) {
    Boss* boss = StartBossLevel(4);
    MakeBall(2, 50, {1.f, 2.f});
    const int kills = data().NumBossKill;
    boss->Bleed(1.0e6f);
    EXPECT_FLOAT_EQ(boss->Hearth, 0.f);
    EXPECT_EQ(play->GameStatus, Status::WAIT);
    EXPECT_EQ(data().NumBossKill, kills + 1);
    EXPECT_TRUE(field->Balls.empty()) << "the balls left burst";
    const int coins = LiveCoins();
    EXPECT_GE(coins, 20 + 10);
    EXPECT_LE(coins, 24 + 14);
    boss->Bleed(10.f);
    boss->SetHearth(-5.f);
    EXPECT_EQ(data().NumBossKill, kills + 1) << "the fight ends once";
    EXPECT_EQ(LiveCoins(), coins);
    engine::Ref<Boss> ref = boss;
    RunSeconds(3.6f);
    EXPECT_TRUE(ref) << "still falling";
    RunSeconds(0.2f);
    EXPECT_FALSE(ref) << "gone before the level clear at 4 s";
    RunSeconds(0.3f);
    EXPECT_EQ(play->GameStatus, Status::GAMEOVER);
    EXPECT_EQ(data().CurrentLevel, 5);
}

TEST_F(BossTest, ThrownBallsAreEasedForPlayersWhoKeepLosing) {
    struct Case {
        int numLose;
        float top;
    };
    for (const Case& c :
         {Case{0, 100.f}, Case{9, 100.f}, Case{10, 90.f}, Case{14, 90.f}, Case{15, 80.f},
          Case{19, 80.f}, Case{20, 70.f}, Case{24, 70.f}, Case{25, 50.f}, Case{400, 50.f}})
        EXPECT_FLOAT_EQ(Boss::LoseEasedTop(100.f, c.numLose), c.top) << c.numLose;
    EXPECT_FLOAT_EQ(Boss::LoseEasedTop(33.f, 10), 29.f) << "truncated";
    // Level 10 with the first upgrades: 100 / 3 + 0.7 × 3 × √50.
    EXPECT_NEAR(Boss::ThrownBallTop(10, 5, 1.f), 33.3333f + 2.1f * 7.0710678f, 1e-3f);
}

TEST_F(BossTest, ABombThatTouchesTheGroundAgainRestartsItsExplosion) {
    StartBossLevel(9);
    BombBoss* bomb = SpawnBomb({0.f, 3.f});
    engine::Collision2D ground;
    ground.gameObject = field->Ground->gameObject();
    bomb->OnCollisionEnter2D(ground);
    RunSeconds(0.15f);
    bomb->OnCollisionEnter2D(ground);
    EXPECT_EQ(bomb->Explosions(), 2);
    RunSeconds(0.15f);
    EXPECT_TRUE(bomb->gameObject()->activeSelf()) << "the fade started again";
    RunSeconds(0.1f);
    EXPECT_FALSE(bomb->gameObject()->activeSelf());
    EXPECT_TRUE(field->BombBosss.empty());
    // Reused from the pool, the bomb is visible again.
    BombBoss* again = SpawnBomb({0.f, 3.f});
    EXPECT_EQ(again, bomb);
    EXPECT_FLOAT_EQ(again->SpriteRenderer->color.a, 1.f);
}

TEST_F(BossTest, ABombOnTheCannonEndsTheRunAndALostRunClearsBossAndBombs) {
    Boss* boss = StartBossLevel(9);
    RunSeconds(1.f);
    const Vec2 canon = play->Canon->transform().position();
    SpawnBomb({canon.x, canon.y + 2.f});
    for (int i = 0; i < 180 && play->GameStatus == Status::PLAYING; ++i) RunFrames(1);
    EXPECT_EQ(play->GameStatus, Status::GAMEOVER);
    engine::Ref<Boss> ref = boss;
    SpawnBomb({1.f, 3.f});
    play->ContinueGameOver();
    RunFrames(2);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(field->Boss);
    EXPECT_TRUE(field->BombBosss.empty());
}

TEST_F(BossTest, TheWalkerDropsBombsWithItsAttacks) {
    Boss* boss = StartBossLevel(19);
    ASSERT_NE(dynamic_cast<Boss1*>(boss), nullptr);
    boss->TimeSpawnBall = 1000.f;
    RunSeconds(1.5f + 0.75f);
    EXPECT_GE(field->BombBosss.size(), 1u);
}

TEST_F(BossTest, AHugeBossFromADamagedLevelStillFights) {
    Boss* boss = StartBossLevel(99'999);
    ASSERT_TRUE(boss);
    EXPECT_GT(boss->OrigilHearth, 1'000'000);
    boss->Bleed(static_cast<float>(boss->OrigilHearth) * 0.25f);
    EXPECT_NEAR(boss->Hearth / static_cast<float>(boss->OrigilHearth), 0.75f, 1e-3f);
    RunSeconds(5.f);
    for (const auto& ball : field->Balls) EXPECT_GT(ball->OrigilHearth, 0);
}

}  // namespace
