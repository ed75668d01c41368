#include <gtest/gtest.h>

#include <cmath>

#include "../gameplay/PlayStageFixture.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/LineRenderer.h"
#include "engine/tween/Tweens.h"
#include "weapons/LaserHit.h"
#include "weapons/LazeBullet.h"
#include "weapons/LazeLine.h"

namespace {

using engine::Vec2;

// The play stage with the laser cannon 5 in use, a run being played, the laser shown.
class LaserTest : public PlayStageFixture {
  protected:
    void SetUp() override {
        PlayStageFixture::SetUp();
        data().CannonStatuses[5].IsOpen = true;
        play->SetCanon(5);
        Play();
        RunSeconds(0.7f);
        canon = play->Canon.Get();
        ASSERT_EQ(canon->CanonId, 5);
        laser = dynamic_cast<LazeBullet*>(canon->CanonPlugin.Get());
        ASSERT_NE(laser, nullptr);
        canon->CanonPlugin->SetVisible(true);
        beam = laser->LeftLaze.Get();
        hit = beam->LaserHit->GetComponent<LaserHit>();
    }
    Canon* canon = nullptr;
    LazeBullet* laser = nullptr;
    LazeLine* beam = nullptr;
    LaserHit* hit = nullptr;
};

TEST_F(LaserTest, TwoBallsUnderOneHitPointShareOneBlowPerInterval) {
    data().FirePower = 2.f;
    canon->Reset();
    canon->CanonPlugin->SetVisible(true);
    Ball* a = MakeBall(1, 100, {-0.5f, 1.f});
    Ball* b = MakeBall(1, 100, {0.5f, 1.f});
    hit->_timeStay = 0.f;
    const float dt = engine::Time::fixedDeltaTime;
    const int steps = static_cast<int>(std::lround(1.21f / dt));
    for (int i = 0; i < steps; ++i) {  // 1.2 s with both balls on the point
        engine::Time::deltaTime = dt;
        hit->Update();
        hit->OnTriggerStay2D(a->CircleCollider2D);
        hit->OnTriggerStay2D(b->CircleCollider2D);
    }
    const float taken = (100.f - a->Hearth) + (100.f - b->Hearth);
    EXPECT_FLOAT_EQ(taken, 3.f * 2.f * 2.f) << "three blows of 2 x fire power in 1.2 s, in all";

    // Entry is a blow at once; the beam itself gives half the fire power.
    const float before = a->Hearth;
    hit->OnTriggerEnter2D(a->CircleCollider2D);
    EXPECT_FLOAT_EQ(a->Hearth, before - 4.f);
    beam->OnTriggerEnter2D(a->CircleCollider2D);
    EXPECT_FLOAT_EQ(a->Hearth, before - 5.f);
}

TEST_F(LaserTest, ABallOutsideTheFieldTakesNothingButSpendsTheSharedTimer) {
    Ball* ball = MakeBall(1, 100, {field->HorzExtent + 2.f, 1.f});
    hit->_timeStay = 1.f;
    hit->OnTriggerStay2D(ball->CircleCollider2D);
    EXPECT_FLOAT_EQ(ball->Hearth, 100.f) << "a ball outside the field takes nothing";
    EXPECT_FLOAT_EQ(hit->_timeStay, 0.f) << "but the shared timer was spent on it";
}

TEST_F(LaserTest, TheBeamStopsAtTheFirstBallOnItsRayOrRunsItsFullLength) {
    // Straight up, no sweep.
    engine::Tweens::Kill(beam->transform().parent()->gameObject());
    beam->transform().parent()->SetLocalRotation(0.f);
    const Vec2 origin = beam->Hand->transform().position();
    beam->Update();
    EXPECT_NEAR((beam->LaserHit->transform().position() - origin).y,
                LazeLine::kLength * beam->transform().lossyScale().y, 1e-3f)
        << "nothing on layer Ball: full length";

    Ball* lower = MakeBall(1, 100, {origin.x, origin.y + 2.f});
    Ball* upper = MakeBall(1, 100, {origin.x, origin.y + 4.f});
    lower->Rigidbody2D->SetGravityScale(0.f);
    upper->Rigidbody2D->SetGravityScale(0.f);
    RunFrames(1);
    beam->Update();
    const Vec2 end = beam->LaserHit->transform().position();
    const Vec2 centre = lower->transform().position();
    EXPECT_NEAR((end - centre).Length(), lower->WorldRadius(), 0.02f) << "on the lower ball";
    EXPECT_LT(end.y, centre.y);
    EXPECT_NEAR(beam->LineRenderer->GetPosition(1).y, end.y, 1e-4f) << "the line ends there";
}

TEST_F(LaserTest, TheBeamsSweepInMirrorImage) {
    RunSeconds(1.0f);  // 0.5 s wait, then 0.5 s out
    const float left = laser->LeftLaze->transform().parent()->localRotation();
    const float right = laser->RightLaze->transform().parent()->localRotation();
    EXPECT_NEAR(left, 30.f, 1.f);
    EXPECT_NEAR(right, -30.f, 1.f);
}

}  // namespace
