#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "SkeletonFixture.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonError.h"

using namespace engine;

namespace {

class AnimationStateTest : public ::testing::Test {
  protected:
    void SetUp() override {
        state.Start = [this](TrackEntry& e) { log.push_back("start " + e.animation().name()); };
        state.Complete = [this](TrackEntry& e) {
            log.push_back("complete " + e.animation().name());
        };
        state.End = [this](TrackEntry& e) { log.push_back("end " + e.animation().name()); };
    }
    void Step(float dt, int times = 1) {
        for (int i = 0; i < times; ++i) {
            state.Update(dt);
            state.Apply();
        }
    }
    int Count(const std::string& line) const {
        int n = 0;
        for (const std::string& l : log) n += l == line;
        return n;
    }

    TestRig rig;
    Skeleton skeleton{*rig.data};
    AnimationState state{skeleton};
    std::vector<std::string> log;
    Bone& arm = skeleton.bones()[static_cast<size_t>(rig.arm)];
    Bone& hand = skeleton.bones()[static_cast<size_t>(rig.hand)];
    Slot& handSlot = skeleton.slots()[static_cast<size_t>(rig.handSlot)];
};

TEST_F(AnimationStateTest, OnceHoldsTheLastPoseAndCompletesOnce) {
    TrackEntry* e = state.SetAnimation(0, "nudge", false);
    EXPECT_FLOAT_EQ(e->duration(), 0.5f);
    Step(0.1f, 30);  // 3 s, far past the end
    EXPECT_FLOAT_EQ(hand.y, 1.f);
    EXPECT_EQ(handSlot.attachment()->name, "fist");
    EXPECT_EQ(Count("complete nudge"), 1);
    EXPECT_EQ(state.GetCurrent(0), e);  // still current, holding its end
    EXPECT_TRUE(e->isComplete());
}

TEST_F(AnimationStateTest, LoopingCompletesEveryLoopAndWraps) {
    state.SetAnimation(0, "swing", true);  // 2 s
    Step(0.25f, 9);                        // 2.25 s
    EXPECT_EQ(Count("complete swing"), 1);
    EXPECT_NEAR(arm.rotation, 22.5f, 1e-3f);
    Step(0.25f, 8);  // 4.25 s
    EXPECT_EQ(Count("complete swing"), 2);
    EXPECT_NEAR(state.GetCurrent(0)->animationTime(), 0.25f, 1e-4f);
}

TEST_F(AnimationStateTest, CompletionFiresOnTheUpdateThatReachesTheEnd) {
    state.SetAnimation(0, "nudge", false);
    Step(0.2f, 2);
    EXPECT_EQ(Count("complete nudge"), 0);
    Step(0.1f);  // exactly 0.5 s
    EXPECT_EQ(Count("complete nudge"), 1);
}

TEST_F(AnimationStateTest, UnknownAnimationRaisesAndLeavesTheTrackAlone) {
    TrackEntry* e = state.SetAnimation(0, "swing", true);
    EXPECT_THROW(state.SetAnimation(0, "fire_01", true), SkeletonError);
    EXPECT_THROW(state.AddAnimation(0, "", true), std::runtime_error);
    EXPECT_THROW(state.SetAnimation(AnimationState::kMaxTracks, "swing", true), SkeletonError);
    EXPECT_EQ(state.GetCurrent(0), e);
    try {
        state.SetAnimation(0, "idle", true);
    } catch (const SkeletonError& err) {
        EXPECT_NE(std::string(err.what()).find("idle"), std::string::npos);
    }
}

TEST_F(AnimationStateTest, ClearTracksReturnsToTheSetupPose) {
    state.SetAnimation(0, "nudge", false);
    state.SetAnimation(1, "swing", true);
    Step(0.4f);
    ASSERT_NE(hand.y, 0.f);
    ASSERT_NE(arm.rotation, 0.f);
    state.ClearTracks();
    EXPECT_EQ(state.GetCurrent(0), nullptr);
    EXPECT_EQ(state.GetCurrent(1), nullptr);
    EXPECT_FLOAT_EQ(hand.y, 0.f);
    EXPECT_FLOAT_EQ(hand.scaleX, 1.f);
    EXPECT_FLOAT_EQ(arm.rotation, 0.f);
    EXPECT_EQ(handSlot.color, rig.data->slots()[static_cast<size_t>(rig.handSlot)].color);
    EXPECT_EQ(handSlot.attachment()->name, "open");
    EXPECT_EQ(Count("end nudge"), 1);
    EXPECT_EQ(Count("end swing"), 1);
    Step(0.1f);  // an empty state poses nothing
    EXPECT_FLOAT_EQ(arm.rotation, 0.f);
}

TEST_F(AnimationStateTest, ReplacingResetsWhatOnlyTheOldAnimationKeyed) {
    state.SetAnimation(0, "nudge", false);
    Step(0.5f);
    state.SetAnimation(0, "pause", false);
    Step(0.1f);
    EXPECT_FLOAT_EQ(hand.y, 0.f);  // nudge's key gone
    EXPECT_FLOAT_EQ(arm.rotation, 45.f);
    EXPECT_EQ(Count("end nudge"), 1);
    EXPECT_EQ(state.GetCurrent(0)->animation().name(), "pause");
}

TEST_F(AnimationStateTest, SettingTheSameAnimationRestartsIt) {
    state.SetAnimation(0, "swing", true);
    Step(0.5f);
    TrackEntry* e = state.SetAnimation(0, "swing", true);
    EXPECT_FLOAT_EQ(e->trackTime(), 0.f);
    Step(0.25f);
    EXPECT_NEAR(arm.rotation, 22.5f, 1e-3f);
}

TEST_F(AnimationStateTest, QueuedAnimationStartsWhenTheCurrentEndsCarryingLeftoverTime) {
    state.SetAnimation(0, "nudge", false);
    TrackEntry* next = state.AddAnimation(0, "swing", true);
    Step(0.4f);
    EXPECT_EQ(state.GetCurrent(0)->animation().name(), "nudge");
    Step(0.35f);  // 0.75 s: nudge ended at 0.5, swing has played 0.25
    EXPECT_EQ(state.GetCurrent(0), next);
    EXPECT_NEAR(next->trackTime(), 0.25f, 1e-4f);
    EXPECT_NEAR(arm.rotation, 22.5f, 1e-3f);
    EXPECT_FLOAT_EQ(hand.y, 0.f);
    EXPECT_EQ(log, (std::vector<std::string>{"start nudge", "complete nudge", "end nudge",
                                             "start swing"}));
}

TEST_F(AnimationStateTest, QueuedAfterALoopWaitsForTheEndOfTheCurrentLoop) {
    state.SetAnimation(0, "swing", true);
    Step(0.5f, 5);  // 2.5 s into the second loop
    state.AddAnimation(0, "nudge", false);
    Step(0.5f, 2);  // 3.5 s
    EXPECT_EQ(state.GetCurrent(0)->animation().name(), "swing");
    Step(0.5f);  // 4 s: the second loop ends
    EXPECT_EQ(state.GetCurrent(0)->animation().name(), "nudge");
}

TEST_F(AnimationStateTest, AddOnAnEmptyTrackWaitsForItsDelay) {
    state.AddAnimation(0, "swing", true, 0.5f);
    Step(0.25f);
    EXPECT_FLOAT_EQ(arm.rotation, 0.f);
    EXPECT_EQ(Count("start swing"), 0);
    Step(0.5f);  // 0.25 s into swing
    EXPECT_EQ(Count("start swing"), 1);
    EXPECT_NEAR(arm.rotation, 22.5f, 1e-3f);
}

TEST_F(AnimationStateTest, ListenersMaySetAnimationsFromCompletion) {
    // The attack pattern: play once, then go back to the idle loop when it completes.
    TrackEntry* fire = state.SetAnimation(0, "nudge", false);
    int ownCompletes = 0;
    fire->Complete = [&](TrackEntry&) {
        ++ownCompletes;
        state.SetAnimation(0, "swing", true);
    };
    Step(0.3f, 2);
    EXPECT_EQ(ownCompletes, 1);
    ASSERT_NE(state.GetCurrent(0), nullptr);
    EXPECT_EQ(state.GetCurrent(0)->animation().name(), "swing");
    EXPECT_EQ(Count("end nudge"), 1);
    Step(0.25f);
    EXPECT_NEAR(arm.rotation, 22.5f, 1e-3f);
    EXPECT_FLOAT_EQ(hand.y, 0.f);
}

TEST_F(AnimationStateTest, TimeScalesMultiply) {
    state.timeScale = 2.f;
    TrackEntry* e = state.SetAnimation(0, "swing", true);
    e->timeScale = 0.5f;
    Step(0.25f);
    EXPECT_NEAR(e->trackTime(), 0.25f, 1e-5f);
    state.timeScale = 0.f;
    Step(1.f);
    EXPECT_NEAR(e->trackTime(), 0.25f, 1e-5f);
}

TEST_F(AnimationStateTest, ARecycledEntryForgetsTheListenersOfItsLastUse) {
    int fired = 0;
    state.SetAnimation(0, "nudge", false)->Complete = [&](TrackEntry&) { ++fired; };
    state.SetAnimation(0, "nudge", false);
    state.SetAnimation(0, "nudge", false);  // reuses the first entry from the pool
    Step(1.f);
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(Count("complete nudge"), 1);
}

}  // namespace
