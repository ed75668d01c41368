#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "../gameplay/PlayStageFixture.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "weapons/Bullet.h"

namespace {

using engine::Vec2;

class CanonTest : public PlayStageFixture {
  protected:
    void SetUp() override {
        PlayStageFixture::SetUp();
        canon = play->Canon.Get();
        Play();
        RunSeconds(0.5f);  // the menu is gone, the cannon has landed
    }
    // Active bullets under the field, in the order the pool handed them out.
    std::vector<Bullet*> Bullets() const {
        std::vector<Bullet*> all;
        field->gameObject()->GetComponentsInChildren<Bullet>(all);
        return all;
    }
    // Holds the finger down (straight on the pointers, without waiting for a frame).
    void Hold(Vec2 world = {0.f, -2.f}) {
        engine::Input::PointerDown(engine::Input::Source::Touch, 0,
                                   engine::ScriptedInput::WorldToScreen(world));
    }
    void Lift() {
        engine::Input::PointerUp(engine::Input::Source::Touch, 0, {});
        engine::Input::BeginFrame();  // the release ends with the frames that follow
        engine::Input::BeginFrame();
    }
    // Runs `steps` physics steps of the cannon alone; returns the bullets fired at each.
    std::vector<int> Steps(int steps) {
        std::vector<int> volleys;
        engine::Time::deltaTime = engine::Time::fixedDeltaTime;
        for (int i = 0; i < steps; ++i) {
            const size_t before = Bullets().size();
            canon->FixedUpdate();
            volleys.push_back(static_cast<int>(Bullets().size() - before));
        }
        return volleys;
    }
    Canon* canon = nullptr;
};

TEST_F(CanonTest, IsScaledToAnEighthOfTheFieldAndReadsTheUpgrades) {
    const float width = canon->BoxCollider2D->size().x * canon->_canonScale;
    EXPECT_NEAR(width, field->HorzExtent / 4.f, 1e-5f);
    EXPECT_FLOAT_EQ(canon->FirePower, data().FirePower);
    EXPECT_FLOAT_EQ(canon->FireSpeed, static_cast<float>(data().FireSpeed));
}

TEST_F(CanonTest, FiringCadenceAndVolleys) {
    struct Case {
        float speed, cap;
        std::vector<int> volleys;  // bullets per physics step
    };
    const Case cases[] = {
        // 5 a second: a shot every 10 steps.
        {5.f, 40.f, {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0}},
        // At the cap, 0.025 s rounds up to two steps.
        {40.f, 40.f, {1, 0, 1, 0, 1, 0}},
        // 2.5 times the cap: volleys of 2 and 3 alternate.
        {100.f, 40.f, {2, 0, 3, 0, 2, 0, 3}},
    };
    for (const Case& c : cases) {
        canon->FireSpeed = c.speed;
        canon->MaxSpeed = c.cap;
        canon->_oddSpeed = 0.f;
        canon->_timeSpawn = 0.0;
        Hold();
        EXPECT_EQ(Steps(static_cast<int>(c.volleys.size())), c.volleys) << c.speed;
        Lift();
        Steps(1);
        for (Bullet* b : Bullets()) b->Despawn();
    }
}

TEST_F(CanonTest, AVolleyFansOutOneBulletWidthApartAroundTheMuzzle) {
    canon->FireSpeed = 120.f;
    canon->MaxSpeed = 40.f;
    Hold();
    Steps(1);
    std::vector<Bullet*> volley = Bullets();
    ASSERT_EQ(volley.size(), 3u);
    const float muzzle = canon->BulletEmiter->position().x;
    for (Bullet* b : volley)
        EXPECT_FLOAT_EQ(b->transform().position().x, muzzle) << "starts at the muzzle";
    engine::TweenManager::Get().Update(0.2f, 0.2f);
    std::sort(volley.begin(), volley.end(), [](Bullet* a, Bullet* b) {
        return a->transform().position().x < b->transform().position().x;
    });
    const float width = volley[0]->Width();
    EXPECT_NEAR(width, 1.25f * volley[0]->BoxCollider2D->size().x * canon->_canonScale, 1e-6f);
    EXPECT_NEAR(volley[0]->transform().position().x, muzzle - width, 1e-5f);
    EXPECT_NEAR(volley[1]->transform().position().x, muzzle, 1e-5f);
    EXPECT_NEAR(volley[2]->transform().position().x, muzzle + width, 1e-5f);
    EXPECT_FLOAT_EQ(volley[0]->_damage, canon->FirePower);
}

TEST_F(CanonTest, LeavingPlayLetsTheNextPressFireAtOnceLiftingTheFingerDoesNot) {
    canon->FireSpeed = 2.f;  // a shot every 0.5 s
    Hold();
    EXPECT_EQ(Steps(1)[0], 1);
    Lift();
    Steps(1);
    const double due = canon->_timeSpawn;
    EXPECT_GT(due, 0.0) << "lifting the finger keeps the next shot's time";
    Hold();
    EXPECT_EQ(Steps(1)[0], 0);
    play->GameStatus = Status::WAIT;
    Steps(1);
    EXPECT_EQ(canon->_timeSpawn, 0.0);
    EXPECT_FALSE(canon->Shooting());
    play->GameStatus = Status::PLAYING;
    EXPECT_EQ(Steps(1)[0], 1);
}

TEST_F(CanonTest, FollowsTheFingerKeepsGlidingAndNeverLeavesTheField) {
    const float half = canon->_canonScale * canon->BoxCollider2D->size().x * 0.5f;
    Hold({-10.f, -2.f});
    Steps(100);
    EXPECT_NEAR(canon->transform().position().x, half - field->HorzExtent, 1e-4f);
    Lift();
    Hold({1.f, -2.f});
    Steps(1);
    Lift();
    const float after = canon->transform().position().x;
    Steps(30);
    EXPECT_GT(canon->transform().position().x, after) << "glides on after the finger is lifted";
    EXPECT_NEAR(canon->transform().position().x, 1.f, 1e-3f);
    play->GameStatus = Status::WAIT;
    const size_t fired = Bullets().size();
    Hold({-1.f, -2.f});
    Steps(30);
    EXPECT_NEAR(canon->transform().position().x, -1.f, 1e-3f) << "still follows between levels";
    EXPECT_EQ(Bullets().size(), fired) << "but does not fire";
}

TEST_F(CanonTest, ABallEndsTheRunOnlyWhenPlayingAndUnprotected) {
    Ball* ball = MakeBall(0, 3, {2.f, 3.f});
    struct Case {
        Status status;
        float immortal;
        bool over;
    };
    for (const Case& c : {Case{Status::PLAYING, 0.1f, true}, Case{Status::PLAYING, 0.11f, false},
                          Case{Status::WAIT, 0.f, false}, Case{Status::START, 0.f, false}}) {
        play->GameStatus = c.status;
        canon->TimeImmortal = c.immortal;
        canon->OnTriggerEnter2D(ball->CircleCollider2D);
        EXPECT_EQ(play->GameStatus == Status::GAMEOVER, c.over)
            << static_cast<int>(c.status) << " " << c.immortal;
    }
}

TEST_F(CanonTest, TheShieldShowsWhileProtected) {
    canon->TimeImmortal = 0.05f;
    Steps(1);
    EXPECT_TRUE(play->Shield->activeSelf());
    EXPECT_EQ(play->Shield->transform().position(), canon->transform().position());
    Steps(2);
    EXPECT_FALSE(play->Shield->activeSelf());
    EXPECT_EQ(canon->TimeImmortal, 0.f);
}

TEST_F(CanonTest, AnUnknownAnimationLeavesTheSkeletonWithoutOne) {
    canon->SetAnim("no_such_animation");
    EXPECT_EQ(canon->SkeletonAnimation->animationState().GetCurrent(0), nullptr);
    canon->SetAnim(canon->AnimName);
    EXPECT_NE(canon->SkeletonAnimation->animationState().GetCurrent(0), nullptr);
}

}  // namespace
