#include <gtest/gtest.h>

#include "app/TavikPool.h"
#include "engine/core/World.h"
#include "engine/tween/Tweens.h"

using engine::GameObject;
using engine::Prefab;

namespace {

// Pools live for the whole process and key on the template's address, so every test gets a
// template of its own that is kept until the process ends (no address is ever reused).
Prefab* NewTemplate(const char* name) {
    static std::vector<std::unique_ptr<Prefab>> kept;
    kept.push_back(std::make_unique<Prefab>(name, [](GameObject&) {}));
    return kept.back().get();
}

class TavikPoolTest : public ::testing::Test {
  protected:
    engine::World world;
    Prefab* bullet = NewTemplate("Bullet");
    GameObject* parentA = GameObject::Create("A");
    GameObject* parentB = GameObject::Create("B");
};

TEST_F(TavikPoolTest, SpawnsInStackOrderAndNamesCopiesFromOne) {
    GameObject* a = TavikPool::Spawn(bullet, parentA);
    GameObject* b = TavikPool::Spawn(bullet, parentA);
    GameObject* c = TavikPool::Spawn(bullet, parentA);
    EXPECT_EQ(a->name, "Bullet (1)");
    EXPECT_EQ(b->name, "Bullet (2)");
    EXPECT_EQ(c->name, "Bullet (3)");
    TavikPool::Despawn(a);
    TavikPool::Despawn(b);
    TavikPool::Despawn(c);
    EXPECT_FALSE(c->activeSelf());
    EXPECT_EQ(c->parent(), parentA) << "despawn leaves the parent";
    GameObject* again = TavikPool::Spawn(bullet, parentB);
    EXPECT_EQ(again, c) << "the last despawned comes back first";
    EXPECT_TRUE(again->activeInHierarchy());
    EXPECT_EQ(again->parent(), parentB);
    EXPECT_EQ(again->name, "Bullet (3)");
}

TEST_F(TavikPoolTest, SpawnKeepsLocalCoordinates) {
    parentB->transform().SetLocalPosition({10.f, 0.f});
    GameObject* a = TavikPool::Spawn(bullet, parentA);
    a->transform().SetLocalPosition({1.f, 2.f});
    TavikPool::Despawn(a);
    GameObject* b = TavikPool::Spawn(bullet, parentB);
    EXPECT_EQ(b->transform().localPosition(), engine::Vec2(1.f, 2.f));
    EXPECT_EQ(b->transform().position(), engine::Vec2(11.f, 2.f));
}

TEST_F(TavikPoolTest, DestroyedCopiesAreSkipped) {
    GameObject* a = TavikPool::Spawn(bullet, parentA);
    GameObject* b = TavikPool::Spawn(bullet, parentA);
    TavikPool::Despawn(a);
    TavikPool::Despawn(b);
    engine::Destroy(b);
    world.RunFrames(1);
    EXPECT_EQ(TavikPool::Spawn(bullet, parentA), a);
    GameObject* fresh = TavikPool::Spawn(bullet, parentA);
    EXPECT_EQ(fresh->name, "Bullet (3)");
}

TEST_F(TavikPoolTest, PreloadAndDespawnOfForeignObjects) {
    TavikPool::Preload(bullet, parentA, 0);
    ASSERT_NE(TavikPool::PoolOf(bullet), nullptr) << "a zero preload still makes the pool";
    EXPECT_EQ(TavikPool::PoolOf(bullet)->InactiveCount(), 0);
    TavikPool::Preload(bullet, parentA, 20);
    EXPECT_EQ(TavikPool::PoolOf(bullet)->InactiveCount(), 20);
    EXPECT_EQ(parentA->transform().childCount(), 20);

    engine::Ref<GameObject> stranger(GameObject::Create("Stranger"));
    TavikPool::Despawn(stranger.Get());
    world.RunFrames(1);
    EXPECT_FALSE(stranger) << "an object no pool made is destroyed";
}

}  // namespace

namespace {

TEST(TavikPoolTweens, DespawnKillsTheObjectsOwnTweensAndLeavesItsTransformTweens) {
    engine::World world;
    Prefab* puff = NewTemplate("Puff");
    GameObject* go = TavikPool::Spawn(puff, nullptr);
    float value = 0.f;
    engine::Tween own =
        engine::Tweens::Float(0.f, 1.f, 1.f, [&value](float v) { value = v; }).SetTarget(go);
    engine::Tween move = engine::Tweens::Move(go->transform(), {4.f, 0.f}, 1.f);
    TavikPool::Despawn(go);
    EXPECT_FALSE(own.IsActive()) << "a tween whose target is the object itself stops";
    EXPECT_TRUE(move.IsActive()) << "the move of its transform is its owner's to stop";
}

}  // namespace
