#include <gtest/gtest.h>

#include "SkeletonFixture.h"
#include "engine/skeleton/Curve.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonError.h"

using namespace engine;

namespace {

struct CurveCase {
    const char* name;
    Curve curve;
    float t;
    float lo, hi;  // expected progress range (inclusive)
};

class CurveShapes : public ::testing::TestWithParam<CurveCase> {};

TEST_P(CurveShapes, GiveTheExpectedProgress) {
    const CurveCase& c = GetParam();
    const float p = c.curve.Apply(c.t);
    EXPECT_GE(p, c.lo) << c.name;
    EXPECT_LE(p, c.hi) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Curves, CurveShapes,
    ::testing::Values(
        CurveCase{"linear mid", Curve::Linear(), 0.3f, 0.3f, 0.3f},
        CurveCase{"stepped holds", Curve::Stepped(), 0.99f, 0.f, 0.f},
        CurveCase{"stepped end", Curve::Stepped(), 1.f, 1.f, 1.f},
        CurveCase{"ease in-out symmetric", Curve::EaseInOut(), 0.5f, 0.499f, 0.501f},
        CurveCase{"ease in-out slow start", Curve::EaseInOut(), 0.2f, 0.05f, 0.15f},
        CurveCase{"ease in slow start", Curve::EaseIn(), 0.5f, 0.2f, 0.4f},
        CurveCase{"ease out fast start", Curve::EaseOut(), 0.5f, 0.6f, 0.8f},
        CurveCase{"bezier start", Curve::Bezier(0.3f, 0.9f, 0.7f, 0.1f), 0.f, 0.f, 0.f},
        CurveCase{"bezier end", Curve::Bezier(0.3f, 0.9f, 0.7f, 0.1f), 1.f, 1.f, 1.f},
        // y control points above 1 overshoot, as a recoil kick wants.
        CurveCase{"overshoot", Curve::Bezier(0.2f, 1.8f, 0.4f, 1.4f), 0.5f, 1.05f, 1.6f}));

TEST(CurveShapes, BezierIsMonotonicForMonotonicControls) {
    const Curve c = Curve::Bezier(0.1f, 0.7f, 0.2f, 1.f);
    float prev = 0.f;
    for (int i = 1; i <= 100; ++i) {
        const float p = c.Apply(i / 100.f);
        EXPECT_GE(p, prev - 1e-5f) << i;
        prev = p;
    }
}

class AnimationSampling : public ::testing::Test {
  protected:
    TestRig rig;
    Skeleton skeleton{*rig.data};
    const Animation& swing = *rig.data->FindAnimation("swing");
    const Animation& nudge = *rig.data->FindAnimation("nudge");
    Bone& arm = skeleton.bones()[static_cast<size_t>(rig.arm)];
    Bone& hand = skeleton.bones()[static_cast<size_t>(rig.hand)];
    Slot& handSlot = skeleton.slots()[static_cast<size_t>(rig.handSlot)];
};

TEST_F(AnimationSampling, InterpolatesBetweenKeysAlongTheEarlierKeysCurve) {
    struct Case {
        float time;
        float rotation;
    } cases[] = {{0.f, 0.f},
                 {0.25f, 22.5f},
                 {0.5f, 45.f},
                 {1.f, 90.f},
                 {1.5f, 90.f} /* stepped: holds until the next key */,
                 {2.f, 0.f}};
    for (const Case& c : cases) {
        swing.Apply(skeleton, c.time, false);
        EXPECT_NEAR(arm.rotation, c.rotation, 1e-4f) << "t=" << c.time;
    }
}

TEST_F(AnimationSampling, TranslateAddsAndScaleMultipliesTheSetupPose) {
    nudge.Apply(skeleton, 0.25f, false);
    EXPECT_FLOAT_EQ(hand.x, 2.f);  // setup x 2 plus keyed 0
    EXPECT_FLOAT_EQ(hand.y, 0.5f);
    EXPECT_FLOAT_EQ(hand.scaleX, 1.5f);
}

TEST_F(AnimationSampling, SlotColourAndAttachmentKeys) {
    nudge.Apply(skeleton, 0.f, false);
    EXPECT_EQ(handSlot.color, Color::White());
    EXPECT_EQ(handSlot.attachment()->name, "open");  // before the first attachment key: setup
    nudge.Apply(skeleton, 0.25f, false);
    EXPECT_NEAR(handSlot.color.g, 0.5f, 1e-5f);
    EXPECT_NEAR(handSlot.color.r, 1.f, 1e-5f);
    EXPECT_EQ(handSlot.attachment()->name, "fist");
    nudge.Apply(skeleton, 0.5f, false);
    EXPECT_EQ(handSlot.color, Color(1.f, 0.f, 0.f, 1.f));
}

TEST_F(AnimationSampling, LoopingWrapsAndOnceHoldsTheEnd) {
    swing.Apply(skeleton, 2.25f, true);
    EXPECT_NEAR(arm.rotation, 22.5f, 1e-4f);
    swing.Apply(skeleton, 7.f, false);
    EXPECT_NEAR(arm.rotation, 0.f, 1e-4f);
    nudge.Apply(skeleton, 9.f, false);
    EXPECT_FLOAT_EQ(hand.y, 1.f);
}

TEST_F(AnimationSampling, DurationIsTheLastKeyUnlessSet) {
    EXPECT_FLOAT_EQ(swing.duration(), 2.f);
    EXPECT_FLOAT_EQ(nudge.duration(), 0.5f);
    EXPECT_FLOAT_EQ(rig.data->FindAnimation("pause")->duration(), 3.f);
}

TEST_F(AnimationSampling, ResetToSetupRestoresOnlyWhatTheAnimationKeys) {
    arm.rotation = 10.f;  // not keyed by "nudge"
    nudge.Apply(skeleton, 0.5f, false);
    nudge.ResetToSetup(skeleton);
    EXPECT_FLOAT_EQ(hand.y, 0.f);
    EXPECT_FLOAT_EQ(hand.scaleY, 1.f);
    EXPECT_EQ(handSlot.color, rig.data->slots()[static_cast<size_t>(rig.handSlot)].color);
    EXPECT_EQ(handSlot.attachment()->name, "open");
    EXPECT_FLOAT_EQ(arm.rotation, 10.f);
}

TEST(SkeletonDataBuild, RejectsMalformedRigs) {
    SkeletonData d("bad");
    const int root = d.AddBone("root");
    EXPECT_THROW(d.AddBone("orphan", 5), SkeletonError);
    EXPECT_THROW(d.AddBone("root"), SkeletonError);
    EXPECT_THROW(d.AddSlot("s", 3), SkeletonError);
    const int s = d.AddSlot("s", root);
    EXPECT_THROW(d.AddSlot("s", root), SkeletonError);
    EXPECT_THROW(d.SetSetupAttachment(s, "nothing"), SkeletonError);
    EXPECT_THROW(d.AddAnimation("a").RotateKey(-1, 0.f, 0.f), SkeletonError);
    EXPECT_THROW(d.AddAnimation("a"), SkeletonError);
}

}  // namespace
