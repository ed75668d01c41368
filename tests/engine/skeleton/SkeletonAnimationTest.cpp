#include <gtest/gtest.h>

#include <memory>

#include "SkeletonFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/render/DrawList.h"
#include "engine/render/Image.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonError.h"

using namespace engine;

namespace {

constexpr float kEps = 1e-4f;

void ExpectNear(Vec2 a, Vec2 b, const char* what) {
    EXPECT_NEAR(a.x, b.x, kEps) << what;
    EXPECT_NEAR(a.y, b.y, kEps) << what;
}

class SkeletonAnimationTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // A 100 × 100 picture: one world unit square at the default 100 pixels per unit.
        Resources::Put<Image>(TestRig::kSpritePath, std::make_shared<Image>(100, 100, 0xFFFFFFFFu));
        parent = GameObject::Create("parent");
        GameObject* go = GameObject::Create("rig", parent);
        anim = go->AddComponent<SkeletonAnimation>();
        anim->skeletonData = rig.data.get();
    }

    World world;
    TestRig rig;
    GameObject* parent = nullptr;
    SkeletonAnimation* anim = nullptr;
};

TEST_F(SkeletonAnimationTest, BoneWorldTransformFollowsRotatedAndScaledParents) {
    parent->transform().SetLocalPosition({10.f, 5.f});
    parent->transform().SetLocalRotation(90.f);
    parent->transform().SetLocalScale(2.f);
    Skeleton& sk = anim->skeleton();
    Bone& arm = *sk.FindBone("arm");
    Bone& hand = *sk.FindBone("hand");
    arm.rotation = 90.f;
    sk.UpdateWorldTransform();

    // Skeleton space: arm at (1, 0) turned 90°, so the hand's (2, 0) points up.
    ExpectNear(hand.worldPosition(), {1.f, 2.f}, "skeleton space");
    EXPECT_NEAR(hand.worldRotation(), 90.f, kEps);
    // Through the object: scaled by 2, turned 90° more, moved to (10, 5).
    ExpectNear(hand.GetWorldPosition(anim->transform()), {10.f - 4.f, 5.f + 2.f}, "world");
    EXPECT_NEAR(hand.GetWorldRotation(anim->transform()), 180.f, kEps);
    ExpectNear(hand.GetWorldScale(anim->transform()), {2.f, 2.f}, "world scale");
    // A UI picture scales skeleton units to its pixels.
    ExpectNear(hand.GetWorldPosition(anim->transform(), 100.f), {10.f - 400.f, 5.f + 200.f},
               "unit scale");
}

TEST_F(SkeletonAnimationTest, ScaledBonesScaleTheirChildren) {
    Skeleton& sk = anim->skeleton();
    sk.FindBone("arm")->scaleX = 3.f;
    sk.FindBone("hand")->scaleY = 0.5f;
    sk.UpdateWorldTransform();
    ExpectNear(sk.FindBone("hand")->worldPosition(), {1.f + 6.f, 0.f}, "position");
    ExpectNear(sk.FindBone("hand")->worldScale(), {3.f, 0.5f}, "scale");
}

TEST_F(SkeletonAnimationTest, FlipMirrorsTheSkeleton) {
    Skeleton& sk = anim->skeleton();
    sk.flipX = true;
    sk.UpdateWorldTransform();
    ExpectNear(sk.FindBone("hand")->worldPosition(), {-3.f, 0.f}, "flipped");
}

TEST_F(SkeletonAnimationTest, FramesAdvanceTheAnimationAndLateChangesAreKept) {
    anim->animationState().SetAnimation(0, "swing", true);
    world.RunFrames(15);  // 0.25 s
    Bone& arm = *anim->skeleton().FindBone("arm");
    EXPECT_NEAR(arm.rotation, 22.5f, 0.01f);
    // A bone the animation does not key keeps what code sets (the wheels rely on this).
    anim->skeleton().FindBone("hand")->rotation = 30.f;
    world.RunFrames(2);
    EXPECT_FLOAT_EQ(anim->skeleton().FindBone("hand")->rotation, 30.f);
    EXPECT_NEAR(anim->skeleton().FindBone("hand")->worldRotation(), arm.rotation + 30.f, 1e-3f);
}

TEST_F(SkeletonAnimationTest, TimeScaleSlowsTheComponent) {
    anim->timeScale = 0.5f;
    anim->animationState().SetAnimation(0, "swing", true);
    world.RunFrames(30);  // 0.5 s of frames, 0.25 s of animation
    EXPECT_NEAR(anim->animationState().GetCurrent(0)->trackTime(), 0.25f, 1e-3f);
}

TEST_F(SkeletonAnimationTest, StartingAnimationPlaysFromAwake) {
    GameObject* go = GameObject::Create("second");
    SkeletonAnimation* second;
    {
        World::BuildScope build(world);  // fields set before Awake, as templates do
        second = go->AddComponent<SkeletonAnimation>();
        second->skeletonData = rig.data.get();
        second->startingAnimation = "pause";
    }
    ASSERT_NE(second->animationState().GetCurrent(0), nullptr);
    EXPECT_EQ(second->animationState().GetCurrent(0)->animation().name(), "pause");
    EXPECT_FLOAT_EQ(second->skeleton().FindBone("arm")->rotation, 45.f);
}

TEST_F(SkeletonAnimationTest, DataComesFromResourcesByPath) {
    auto shared = std::make_shared<TestRig>();
    Resources::Register<SkeletonData>("Tests/Skeleton/rig", [shared] {
        return std::shared_ptr<SkeletonData>(shared, shared->data.get());
    });
    SkeletonAnimation* byPath;
    {
        World::BuildScope build(world);
        byPath = GameObject::Create("byPath")->AddComponent<SkeletonAnimation>();
        byPath->skeletonDataPath = "Tests/Skeleton/rig";
    }
    EXPECT_TRUE(byPath->valid());
    EXPECT_NE(byPath->skeleton().FindSlot("hand"), nullptr);
}

TEST_F(SkeletonAnimationTest, WithoutDataAccessRaisesAndDrawingDoesNothing) {
    SkeletonAnimation* empty = GameObject::Create("empty")->AddComponent<SkeletonAnimation>();
    EXPECT_FALSE(empty->valid());
    EXPECT_THROW(empty->skeleton(), SkeletonError);
    EXPECT_THROW(empty->animationState().SetAnimation(0, "idle", true), SkeletonError);
    DrawList list;
    list.Begin(Affine2D::Identity(), {0, 0, 100, 100});
    empty->Draw(list, {});
    list.Finish();
    EXPECT_EQ(list.vertices().size(), 0u);
    world.RunFrames(2);  // and updating is harmless
}

TEST_F(SkeletonAnimationTest, SlotLookupAndDrawingInDrawOrder) {
    Skeleton& sk = anim->skeleton();
    EXPECT_EQ(sk.FindSlot("nothing"), nullptr);
    Slot* hand = sk.FindSlot("hand");
    ASSERT_NE(hand, nullptr);
    EXPECT_EQ(&hand->bone(), sk.FindBone("hand"));
    ASSERT_NE(hand->sprite(), nullptr);

    auto drawn = [&] {
        DrawList list;
        list.Begin(Affine2D::Identity(), {0, 0, 1000, 1000});
        anim->Draw(list, {});
        list.Finish();
        return list.vertices();
    };
    std::vector<Vertex> v = drawn();
    ASSERT_EQ(v.size(), 8u);  // two quads: body, then hand
    // Body: the unit square around the origin; hand: around (3, 0), tinted by its slot.
    Vec2 c0{}, c1{};
    for (int i = 0; i < 4; ++i) {
        c0 += v[static_cast<size_t>(i)].position * 0.25f;
        c1 += v[static_cast<size_t>(4 + i)].position * 0.25f;
    }
    ExpectNear(c0, {0.f, 0.f}, "body centre");
    ExpectNear(c1, {3.f, 0.f}, "hand centre");
    EXPECT_EQ(v[4].color, Color(0.5f, 0.8f, 1.f, 1.f).ToRGBA8());

    // Reversing the draw order draws the hand first; hidden or empty slots draw nothing.
    std::swap(sk.drawOrder()[0], sk.drawOrder()[1]);
    v = drawn();
    ASSERT_EQ(v.size(), 8u);
    EXPECT_NEAR(v[0].position.x + v[2].position.x, 6.f, kEps);
    hand->visible = false;
    EXPECT_EQ(drawn().size(), 4u);
    hand->visible = true;
    sk.FindSlot("body")->SetAttachment("");
    EXPECT_EQ(drawn().size(), 4u);
    EXPECT_FALSE(hand->SetAttachment("missing"));
    EXPECT_TRUE(hand->SetAttachment("fist"));
    sk.SetToSetupPose();
    EXPECT_EQ(sk.FindSlot("body")->attachment()->name, "body");
    EXPECT_EQ(hand->attachment()->name, "open");
    EXPECT_EQ(sk.drawOrder()[0]->name(), "body");
}

}  // namespace
