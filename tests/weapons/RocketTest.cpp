#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "../gameplay/PlayStageFixture.h"
#include "app/TavikPool.h"
#include "engine/tween/Tweens.h"
#include "weapons/RocketBullet.h"
#include "weapons/RocketPlugin.h"

namespace {

using engine::Vec2;

// The play stage with the rocket cannon 4 in use, a run being played.
class RocketTest : public PlayStageFixture {
  protected:
    void SetUp() override {
        PlayStageFixture::SetUp();
        data().CannonStatuses[4].IsOpen = true;
        play->SetCanon(4);
        Play();
        RunSeconds(0.7f);  // the cannon has dropped in
        canon = play->Canon.Get();
        ASSERT_EQ(canon->CanonId, 4);
        launcher = dynamic_cast<RocketPlugin*>(canon->CanonPlugin.Get());
        ASSERT_NE(launcher, nullptr);
    }
    int FlyingRockets() const {
        std::vector<RocketBullet*> all;
        field->gameObject()->GetComponentsInChildren<RocketBullet>(all);
        return static_cast<int>(all.size());
    }
    float LowestRocket() const {
        std::vector<RocketBullet*> all;
        field->gameObject()->GetComponentsInChildren<RocketBullet>(all);
        float y = 100.f;
        for (RocketBullet* r : all) y = std::min(y, r->transform().position().y);
        return y;
    }
    void Hold() {
        engine::Input::PointerDown(engine::Input::Source::Touch, 0,
                                   engine::ScriptedInput::WorldToScreen({0.f, -2.f}));
    }
    void Lift() {
        engine::Input::PointerUp(engine::Input::Source::Touch, 0, {});
        RunFrames(2);
    }
    Canon* canon = nullptr;
    RocketPlugin* launcher = nullptr;
};

TEST_F(RocketTest, APressUnderTheFirstIntervalLaunchesNothingAndEachPressStartsAgain) {
    for (int press = 0; press < 2; ++press) {
        Hold();
        RunSeconds(0.78f);
        EXPECT_EQ(FlyingRockets(), 0) << "press " << press;
        Lift();
    }
    Hold();
    RunSeconds(0.9f);
    EXPECT_EQ(FlyingRockets(), 2) << "a pair 0.83 s into a press";
    RunSeconds(1.5f);
    EXPECT_GT(LowestRocket(), 0.f) << "the next pair only 1.67 s later";
    RunSeconds(0.3f);
    EXPECT_LT(LowestRocket(), canon->transform().position().y + 2.5f) << "a fresh pair";
}

TEST_F(RocketTest, DamageIsFirePowerTimesTheShotCapWhateverTheFireSpeed) {
    data().FirePower = 3.f;
    data().FireSpeed = 200;
    canon->Reset();
    launcher->SpawnRocket({0.f, -2.f});
    std::vector<RocketBullet*> all;
    field->gameObject()->GetComponentsInChildren<RocketBullet>(all);
    ASSERT_EQ(all.size(), 1u);
    EXPECT_FLOAT_EQ(all[0]->_damage, 3.f * canon->MaxSpeed);

    // A real hit: the ball takes exactly that blow, the rocket is recycled.
    Ball* ball = MakeBall(2, 1000, {0.f, 0.f});
    ball->Rigidbody2D->SetGravityScale(0.f);
    RunSeconds(1.f);
    EXPECT_FLOAT_EQ(ball->Hearth, 1000.f - 3.f * canon->MaxSpeed);
    EXPECT_FALSE(all[0]->gameObject()->activeSelf());
}

TEST_F(RocketTest, PassesABallOutsideTheFieldAndIsRecycledAboveTheTop) {
    launcher->SpawnRocket({0.f, 3.f});
    std::vector<RocketBullet*> all;
    field->gameObject()->GetComponentsInChildren<RocketBullet>(all);
    RocketBullet* rocket = all.at(0);
    Ball* outside = MakeBall(1, 10, {field->HorzExtent + 2.f, 2.f});
    rocket->OnTriggerEnter2D(outside->CircleCollider2D);
    EXPECT_TRUE(rocket->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(outside->Hearth, 10.f);
    RunSeconds(1.f);
    EXPECT_FALSE(rocket->gameObject()->activeSelf()) << "gone above the top";
}

TEST_F(RocketTest, SmokePuffsShrinkAwayBackIntoThePool) {
    launcher->SpawnRocket({0.f, -3.f});
    RunSeconds(0.3f);
    int puffs = 0;
    for (int i = 0; i < field->transform().childCount(); ++i) {
        engine::GameObject* child = field->transform().GetChild(i)->gameObject();
        if (child->activeSelf() && child->name.rfind("Smoke", 0) == 0) ++puffs;
    }
    EXPECT_GE(puffs, 4) << "about 20 puffs a second";
    RunSeconds(2.f);
    int left = 0;
    for (int i = 0; i < field->transform().childCount(); ++i) {
        engine::GameObject* child = field->transform().GetChild(i)->gameObject();
        if (child->activeSelf() && child->name.rfind("Smoke", 0) == 0) ++left;
    }
    EXPECT_EQ(left, 0) << "every puff went back when its shrink ended";
}

}  // namespace
