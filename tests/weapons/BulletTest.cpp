#include <gtest/gtest.h>

#include "../gameplay/PlayStageFixture.h"
#include "app/TavikPool.h"
#include "bosses/Boss.h"
#include "bosses/BossHit.h"
#include "engine/physics/BoxCollider2D.h"
#include "weapons/Bullet.h"

namespace {

using engine::Vec2;

class BulletTest : public PlayStageFixture {
  protected:
    void SetUp() override {
        PlayStageFixture::SetUp();
        Play();
        RunSeconds(0.5f);
    }
    // A bullet fired by the cannon from `at`, its fan-out done.
    Bullet* Fire(Vec2 at) {
        play->Canon->SpawnBullet(at, 1);
        std::vector<Bullet*> all;
        field->gameObject()->GetComponentsInChildren<Bullet>(all);
        Bullet* bullet = all.back();
        bullet->transform().SetPosition(at);
        return bullet;
    }
};

TEST_F(BulletTest, FliesUpAndIsRecycledJustAboveTheTop) {
    Bullet* bullet = Fire({0.f, 3.f});
    const float limit = field->VertExtent + bullet->BoxCollider2D->size().y;
    engine::Time::deltaTime = engine::Time::fixedDeltaTime;
    float y = 3.f;
    while (bullet->gameObject()->activeSelf()) {
        y = bullet->transform().position().y;
        bullet->FixedUpdate();
        ASSERT_LT(y, 20.f);
    }
    EXPECT_LE(y, limit) << "recycled on the first step past the limit";
    EXPECT_GT(bullet->transform().position().y, limit);
    EXPECT_NEAR(bullet->transform().position().y - y, play->Canon->BulletVelocity.y * 0.02f, 1e-4f);
}

TEST_F(BulletTest, HitsABallInsideTheFieldOnceAndPassesOneBeyondAWall) {
    Ball* inside = MakeBall(1, 10, {0.f, 2.f});
    Ball* outside = MakeBall(1, 10, {field->HorzExtent + 2.f, 2.f});
    Bullet* bullet = Fire({0.f, 1.f});
    bullet->OnTriggerEnter2D(outside->CircleCollider2D);
    EXPECT_TRUE(bullet->gameObject()->activeSelf()) << "flies on through a ball outside";
    EXPECT_FLOAT_EQ(outside->Hearth, 10.f);
    bullet->OnTriggerEnter2D(inside->CircleCollider2D);
    bullet->OnTriggerEnter2D(inside->CircleCollider2D);  // a second contact of the same step
    EXPECT_FALSE(bullet->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(inside->Hearth, 10.f - play->Canon->FirePower);
}

TEST_F(BulletTest, ReallyHitsABallInFlight) {
    play->Canon->BoxCollider2D->SetEnabled(false);
    Ball* ball = MakeBall(2, 30, {0.f, 2.f});
    ball->Rigidbody2D->SetGravityScale(0.f);
    Fire({0.f, -2.f});
    RunSeconds(0.5f);
    EXPECT_FLOAT_EQ(ball->Hearth, 30.f - play->Canon->FirePower);
}

TEST_F(BulletTest, DespawnStopsTheFanOutAndTheNextFlightStartsAnew) {
    Bullet* bullet = Fire({0.f, 0.f});
    play->Canon->SpawnBullet({0.f, 0.f}, 1);  // (another one: the pool hands out a new copy)
    bullet->SetInfo(play->Canon.Get(), 5.f);
    bullet->transform().SetPosition({1.f, 0.f});
    bullet->Despawn();
    engine::TweenManager::Get().Update(0.2f, 0.2f);
    EXPECT_FLOAT_EQ(bullet->transform().position().x, 1.f) << "the fan-out stopped where it stood";
    engine::GameObject* again = TavikPool::Spawn(play->Canon->Bullet, field->gameObject());
    EXPECT_EQ(again, bullet->gameObject()) << "the last one back is the next one out";
}

TEST_F(BulletTest, ABossHitAreaTakesTheDamageWhereverItIs) {
    data().CurrentLevel = 4;
    play->StartGame();
    ASSERT_TRUE(field->Boss);
    Boss* boss = field->Boss.Get();
    const float before = boss->Hearth;
    Bullet* bullet = Fire({2.f, -4.f});
    bullet->OnTriggerEnter2D(boss->BossHit->GetComponent<engine::BoxCollider2D>());
    EXPECT_FALSE(bullet->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(boss->Hearth, before - play->Canon->FirePower);
}

}  // namespace
