#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "content/art/ArtCatalog.h"
#include "content/art/CannonArt.h"
#include "content/skeletons/Skeletons.h"
#include "engine/core/Resources.h"
#include "engine/render/Image.h"
#include "engine/skeleton/Animation.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonError.h"

using namespace content::skeletons;
using engine::Skeleton;
using engine::SkeletonData;

namespace {

class SkeletonsTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        content::RegisterArt();
        RegisterSkeletons();
    }
    static const SkeletonData& Load(const std::string& path) {
        const SkeletonData* d = engine::Resources::Load<SkeletonData>(path);
        if (!d) throw engine::SkeletonError("nothing at " + path);
        return *d;
    }
};

// Every attachment names a picture that is registered.
void ExpectPicturesRegistered(const SkeletonData& d) {
    for (const engine::SlotData& s : d.slots())
        for (const engine::RegionAttachment& a : s.attachments)
            EXPECT_TRUE(engine::Resources::Has<engine::Image>(a.path))
                << d.name() << " slot " << s.name << ": " << a.path;
}

// A looping animation ends in the pose it starts in, so the loop has no seam.
void ExpectSeamlessLoop(const SkeletonData& d, const char* name) {
    const engine::Animation* a = d.FindAnimation(name);
    ASSERT_NE(a, nullptr);
    Skeleton start(d), end(d);
    a->Apply(start, 0.f, false);
    a->Apply(end, a->duration(), false);
    for (size_t i = 0; i < start.bones().size(); ++i) {
        const engine::Bone &p = start.bones()[i], &q = end.bones()[i];
        EXPECT_NEAR(p.rotation, q.rotation, 1e-4f) << d.name() << " " << name << " " << p.name();
        EXPECT_NEAR(p.x, q.x, 1e-4f) << d.name() << " " << name << " " << p.name();
        EXPECT_NEAR(p.y, q.y, 1e-4f) << d.name() << " " << name << " " << p.name();
        EXPECT_NEAR(p.scaleX, q.scaleX, 1e-4f) << d.name() << " " << name << " " << p.name();
        EXPECT_NEAR(p.scaleY, q.scaleY, 1e-4f) << d.name() << " " << name << " " << p.name();
    }
}

bool Keys(const engine::Animation& a, int bone) {
    for (const engine::Timeline& t : a.timelines())
        if (t.target == bone && t.kind != engine::TimelineKind::Color &&
            t.kind != engine::TimelineKind::Attachment)
            return true;
    return false;
}

TEST_F(SkeletonsTest, EveryCannonHasItsSlotsAndAnimations) {
    using content::art::CannonAttachment;
    for (int id = 0; id < kCannonCount; ++id) {
        SCOPED_TRACE("cannon " + std::to_string(id));
        const SkeletonData& d = Load(CannonSkeletonPath(id));
        const CannonAttachment kind = content::art::kCannonAttachment[id];
        EXPECT_GE(d.FindSlot(kWheelLeftSlot), 0);
        EXPECT_GE(d.FindSlot(kWheelRightSlot), 0);
        EXPECT_EQ(d.FindSlot(kLaserLeftSlot) >= 0, kind == CannonAttachment::Laser);
        EXPECT_EQ(d.FindSlot(kLaserRightSlot) >= 0, kind == CannonAttachment::Laser);
        EXPECT_EQ(d.FindSlot(kRocketLeftSlot) >= 0, kind == CannonAttachment::Rocket);
        EXPECT_GE(d.FindBone(kMuzzleBone), 0);
        for (const char* name : {kCannonIdle, kCannonFire}) {
            const engine::Animation* a = d.FindAnimation(name);
            ASSERT_NE(a, nullptr) << name;
            EXPECT_GT(a->duration(), 0.f) << name;
            ExpectSeamlessLoop(d, name);
            // The wheels belong to the cannon's movement code: no animation may pose them.
            for (const char* wheel : {kWheelLeftSlot, kWheelRightSlot})
                EXPECT_FALSE(Keys(*a, d.slots()[static_cast<size_t>(d.FindSlot(wheel))].bone))
                    << name << " " << wheel;
        }
        ExpectPicturesRegistered(d);
    }
}

TEST_F(SkeletonsTest, FiringShowsAMuzzleFlashThatIdleHides) {
    for (int id = 0; id < kCannonCount; ++id) {
        SCOPED_TRACE("cannon " + std::to_string(id));
        const SkeletonData& d = Load(CannonSkeletonPath(id));
        Skeleton sk(d);
        engine::AnimationState state(sk);
        state.SetAnimation(0, kCannonFire, true);
        state.Update(0.01f);
        state.Apply();
        const engine::Slot* flash = sk.FindSlot("flash_0");
        ASSERT_NE(flash, nullptr);
        EXPECT_GT(flash->color.a, 0.5f);
        state.SetAnimation(0, kCannonIdle, true);
        state.Update(0.01f);
        state.Apply();
        EXPECT_EQ(flash->color.a, 0.f);
    }
}

TEST_F(SkeletonsTest, BothBossesHaveTheirAnimationsAndOneHasTheEye) {
    for (int id : kBossIds) {
        SCOPED_TRACE("boss " + std::to_string(id));
        const SkeletonData& d = Load(BossSkeletonPath(id));
        for (const char* name : {kBossIdle, kBossFire, kBossDie}) {
            const engine::Animation* a = d.FindAnimation(name);
            ASSERT_NE(a, nullptr) << name;
            EXPECT_GT(a->duration(), 0.f) << name;
        }
        ExpectSeamlessLoop(d, kBossIdle);
        ExpectSeamlessLoop(d, kBossFire);  // fire returns to rest before idle resumes
        // The death ends before the death routine lets the boss fall (1.9 s in).
        EXPECT_LE(d.FindAnimation(kBossDie)->duration(), 1.9f);
        EXPECT_GE(d.FindBone(kBossMouthBone), 0);
        EXPECT_GE(d.FindBone(kBossBombBone), 0);
        EXPECT_EQ(d.FindSlot(kBossEyeSlot) >= 0, id == kBossWithEye);
        ExpectPicturesRegistered(d);
    }
}

TEST_F(SkeletonsTest, TheEyeBoneKeepsAUnitScaleAtRest) {
    // The eye glow takes the eye bone's scale; at rest it must be drawn at full size.
    const SkeletonData& d = Load(BossSkeletonPath(kBossWithEye));
    Skeleton sk(d);
    engine::AnimationState state(sk);
    state.SetAnimation(0, kBossIdle, true);
    state.Update(0.f);
    state.Apply();
    const engine::Bone& eye = sk.FindSlot(kBossEyeSlot)->bone();
    EXPECT_FLOAT_EQ(eye.scaleX, 1.f);
    EXPECT_FLOAT_EQ(eye.scaleY, 1.f);
}

}  // namespace
