/*
 * Builds small 2D scenes, advances them in fixed steps of 0.02 s and checks positions, velocities,
 * ray hits and contact notifications. A scene's objects carry a listener that turns each trigger
 * or collision callback into a text line; the lines gather in one vector per scene, and the checks
 * count substrings in it or compare whole logs. World::Frame drives everything: scripts and
 * setters act between frames, callbacks fire inside them. The layer collision matrix is static
 * rather than part of a world, so code that changes it has to reset it before the next scene. The
 * longest test runs the same bullet scripts through two trigger implementations and demands equal
 * logs.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"

using namespace engine;

namespace {

// Expected values below are built from this step: 50 frames make one second, and a speed of 5
// moves a body 0.1 per frame.
constexpr float kStep = 0.02f;

// Writes every contact notification its object receives as "<self> <kind> <other>(<tag>)".
struct ContactLog : Behaviour {
    // Borrowed from the scene. While it is null nothing is written, but the callbacks still run
    // and collisions are still counted.
    std::vector<std::string>* log = nullptr;
    // A pointer and not a copy, so each line carries the step that is current when the
    // notification arrives. Null prints as 000.
    const int* step = nullptr;
    // Per-test reactions, run from inside the engine's callback. An empty function is skipped, so
    // a test sets only the one it needs.
    std::function<void(ContactLog&, Collider2D*)> onEnter;
    std::function<void(ContactLog&, Collider2D*)> onStay;
    // Copied out of the callback so that a test can look at the contact after the frame has ended.
    // Each new hit overwrites it.
    Collision2D lastCollision;
    int collisions = 0;

    void Note(const char* kind, Collider2D* other) {
        if (!log) return;
        // snprintf cuts a longer line at 159 characters instead of overrunning the buffer; the
        // names used here stay far below that.
        char line[160];
        std::snprintf(line, sizeof line, "%03d %s %s %s(%s)", step ? *step : 0,
                      gameObject()->name.c_str(), kind, other->gameObject()->name.c_str(),
                      other->gameObject()->tag.c_str());
        log->push_back(line);
    }
    void OnTriggerEnter2D(Collider2D* other) override {
        // Logged before the reaction runs, because the reaction may deactivate or destroy objects
        // whose names the line needs.
        Note("enter", other);
        if (onEnter) onEnter(*this, other);
    }
    void OnTriggerStay2D(Collider2D* other) override {
        Note("stay", other);
        if (onStay) onStay(*this, other);
    }
    void OnTriggerExit2D(Collider2D* other) override { Note("exit", other); }
    void OnCollisionEnter2D(const Collision2D& c) override {
        Note("hit", c.collider);
        lastCollision = c;
        ++collisions;
    }
};

// Counts lines, not occurrences, and matches substrings. The part must therefore be specific:
// "ball enter" does not match "ball2 enter", but "gate enter ball" would match both balls as the
// other side.
int Count(const std::vector<std::string>& log, const std::string& part) {
    return static_cast<int>(std::count_if(log.begin(), log.end(), [&](const std::string& l) {
        return l.find(part) != std::string::npos;
    }));
}

// Scene-building helpers shared by the fixtures.
struct SceneKit {
    std::vector<std::string> log;
    int step = 0;

    ContactLog* Watch(GameObject* go) {
        auto* l = go->AddComponent<ContactLog>();
        l->log = &log;
        l->step = &step;
        return l;
    }
    // Adds no Rigidbody2D, which is what makes the collider static. The position is the centre: a
    // box at y -0.5 with height 1 has its top face at y 0.
    GameObject* StaticBox(const char* name, Vec2 at, Vec2 size, const char* tag = "Untagged",
                          bool trigger = false) {
        GameObject* go = GameObject::Create(name);
        go->tag = tag;
        go->transform().SetPosition(at);
        auto* box = go->AddComponent<BoxCollider2D>();
        box->SetSize(size);
        box->SetTrigger(trigger);
        return go;
    }
    // The tag is "ball" whatever the name, so logs show "coin(ball)" for a coin made here, and
    // scripts can recognise a ball by tag alone.
    GameObject* Ball(const char* name, Vec2 at, float radius, float gravityScale = 1.f) {
        GameObject* go = GameObject::Create(name);
        go->tag = "ball";
        go->transform().SetPosition(at);
        auto* rb = go->AddComponent<Rigidbody2D>();
        rb->SetGravityScale(gravityScale);
        go->AddComponent<CircleCollider2D>()->SetRadius(radius);
        return go;
    }
    // A kinematic trigger box, 0.1 wide and 0.4 high, so it reaches 0.2 above its centre: it
    // touches a ball whose lowest point is y -0.5 once its centre gets to y -0.7. The flag fast is
    // the only difference between the two trigger paths under comparison.
    GameObject* Bullet(const char* name, Vec2 at, bool fast) {
        GameObject* go = GameObject::Create(name);
        go->tag = "bullet";
        go->transform().SetPosition(at);
        auto* rb = go->AddComponent<Rigidbody2D>();
        rb->SetBodyType(RigidbodyType2D::Kinematic);
        rb->SetFastTrigger(fast);
        auto* box = go->AddComponent<BoxCollider2D>();
        box->SetSize({0.1f, 0.4f});
        box->SetTrigger(true);
        return go;
    }
    void Frame(World& world, int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            // Raised before the world runs, so notifications of the first frame are numbered 001.
            ++step;
            world.Frame(kStep);  // one fixed step per frame
        }
    }
};

class PhysicsTest : public ::testing::Test, public SceneKit {
  protected:
    // Ignored layer pairs outlive the world, so without this reset a pair switched off in one test
    // would stay off in the next.
    void TearDown() override { Physics2D::ResetLayerCollisions(); }
    void Run(int frames = 1) { Frame(world, frames); }
    // As a member it is destroyed before the SceneKit base, so log and step still exist while the
    // world is torn down.
    World world;
};

// ------------------------------------------------------------------ bodies and forces

TEST(PhysicsScenes, BallFallsAndBouncesOnStaticFloorByItsBounciness) {
    struct Case {
        float bounciness;
        float minPeak, maxPeak;  // ball centre after the first bounce
    };
    // Dropped from 4.5 above the floor; a rebound keeps about bounciness^2 of the height.
    for (const Case& c : {Case{0.8f, 0.5f + 4.5f * 0.64f * 0.85f, 0.5f + 4.5f * 0.64f * 1.1f},
                          Case{0.f, 0.f, 0.56f}}) {
        SCOPED_TRACE(c.bounciness);
        World w;
        SceneKit kit;
        GameObject* floor = kit.StaticBox("floor", {0.f, -0.5f}, {20.f, 1.f}, "ground");
        ContactLog* floorLog = kit.Watch(floor);
        GameObject* ball = kit.Ball("ball", {0.f, 5.f}, 0.5f);
        ball->GetComponent<CircleCollider2D>()->SetBounciness(c.bounciness);
        ContactLog* ballLog = kit.Watch(ball);

        // Starts below every accepted range, and is raised only after the first hit; otherwise the
        // drop height of 5 would count as the peak.
        float peak = -1.f;
        bool bounced = false;
        for (int i = 0; i < 100; ++i) {
            kit.Frame(w);
            const float y = ball->transform().position().y;
            if (ballLog->collisions > 0) {
                bounced = true;
                peak = std::max(peak, y);
            }
        }
        ASSERT_TRUE(bounced);
        EXPECT_EQ(ballLog->collisions, 1) << "the second touch-down comes after 2 s";
        EXPECT_GE(peak, c.minPeak);
        EXPECT_LE(peak, c.maxPeak);

        // The collision is seen from the ball: gameObject and collider name the floor,
        // otherCollider is the ball's own circle, and rigidbody is null because the floor has no
        // body.
        const Collision2D& hit = ballLog->lastCollision;
        EXPECT_EQ(hit.gameObject, floor);
        EXPECT_EQ(hit.collider, floor->GetComponent<BoxCollider2D>());
        EXPECT_EQ(hit.otherCollider, ball->GetComponent<CircleCollider2D>());
        EXPECT_EQ(hit.rigidbody, nullptr);
        EXPECT_NEAR(hit.GetContact(0).normal.y, 1.f, 1e-4f) << "points from the floor to the ball";
        EXPECT_GT(hit.relativeVelocity.y, 5.f) << "the floor rushes up at the falling ball";
        // The floor gets the same contact with the normal reversed, since each side sees the
        // normal pointing towards itself.
        EXPECT_NEAR(floorLog->lastCollision.GetContact(0).normal.y, -1.f, 1e-4f);
        EXPECT_EQ(floorLog->lastCollision.gameObject, ball);
    }
}

TEST_F(PhysicsTest, ForceModeChangesVelocityOnceByForceTimesStepOverMass) {
    GameObject* go = Ball("body", {0.f, 0.f}, 0.5f, 0.f);
    auto* rb = go->GetComponent<Rigidbody2D>();
    // Area times density 1: pi * 0.5 * 0.5 is about 0.785 until a mass is set explicitly.
    EXPECT_NEAR(rb->mass(), 3.14159265f * 0.25f, 1e-4f) << "default mass from unit density";
    rb->SetMass(2.f);
    EXPECT_FLOAT_EQ(rb->mass(), 2.f);

    rb->AddForce({10.f, 4.f});
    rb->AddForce({10.f, 0.f});  // forces of the same step add up
    EXPECT_EQ(rb->velocity(), Vec2(0.f, 0.f)) << "force mode waits for the step";
    Run();
    // Both forces sum to (20, 4), so one step adds 20 * 0.02 / 2 = 0.2 in x and 4 * 0.02 / 2 =
    // 0.04 in y. Gravity scale 0 keeps y free of other changes.
    EXPECT_NEAR(rb->velocity().x, 20.f * kStep / 2.f, 1e-6f);
    EXPECT_NEAR(rb->velocity().y, 4.f * kStep / 2.f, 1e-6f);
    Run(3);
    EXPECT_NEAR(rb->velocity().x, 0.2f, 1e-6f) << "applied for one step only";

    rb->AddForce({1.f, 0.f}, ForceMode2D::Impulse);
    // An impulse is divided by mass alone, without the step length: 0.2 + 1 / 2 = 0.7, readable
    // before another frame runs.
    EXPECT_NEAR(rb->velocity().x, 0.7f, 1e-6f) << "an impulse acts at once";

    // Explicit mass survives a change of shape (a ball pulses its scale when hit).
    go->transform().SetLocalScale(1.5f);
    // Scale 1.5 makes the area 2.25 times as large. A mass derived from density would follow it,
    // so the check would fail if the new shape reset the explicit mass.
    Run();
    EXPECT_FLOAT_EQ(rb->mass(), 2.f);
}

TEST_F(PhysicsTest, ForceAskedBeforeTheBodyExistsActsInItsFirstStep) {
    // Declared outside the build scope because the checks start only after the scope has closed.
    Rigidbody2D* rb;
    {
        // As a template builds it: the body is made when the build ends.
        World::BuildScope build(world);
        GameObject* go = GameObject::Create("coin");
        rb = go->AddComponent<Rigidbody2D>();
        go->AddComponent<CircleCollider2D>();
        rb->SetMass(0.5f);
        rb->SetGravityScale(0.f);
        rb->AddForce({0.f, 100.f});
        rb->SetVelocity({1.f, 0.f});
    }
    // The velocity set during the build is kept and can be read at once, while the force still
    // waits for a step.
    EXPECT_EQ(rb->velocity(), Vec2(1.f, 0.f));
    Run();
    // 100 * 0.02 / 0.5 = 4. The force is thus applied with the mass set during the build and not
    // with a default one.
    EXPECT_NEAR(rb->velocity().y, 100.f * kStep / 0.5f, 1e-5f);

    // Three frames pass while the body is out of the simulation. The velocity must still be 4
    // afterwards, and the waiting force adds another 4 once, giving 8.
    rb->SetSimulated(false);
    rb->AddForce({0.f, 100.f});
    Run(3);
    rb->SetSimulated(true);
    Run();
    EXPECT_NEAR(rb->velocity().y, 2.f * 100.f * kStep / 0.5f, 1e-5f)
        << "a force asked while out of the world acts when it is back";
}

TEST_F(PhysicsTest, KinematicAndStaticBodiesIgnoreForcesAndGravity) {
    GameObject* k = Ball("k", {0.f, 0.f}, 0.5f);
    auto* rb = k->GetComponent<Rigidbody2D>();
    rb->SetKinematic(true);
    rb->SetVelocity({1.f, 0.f});
    rb->AddForce({0.f, 1000.f});
    Run(10);
    // Ten steps at speed 1 give 0.2. The ball has gravity scale 1 and a force of 1000 waiting, so
    // either one leaking through would show in y.
    EXPECT_NEAR(k->transform().position().x, 0.2f, 1e-5f);
    EXPECT_EQ(k->transform().position().y, 0.f);
    rb->SetBodyType(RigidbodyType2D::Static);
    // Turning a body static also clears the velocity it had as a kinematic body.
    EXPECT_EQ(rb->velocity(), Vec2(0.f, 0.f));
}

TEST_F(PhysicsTest, ObjectScaleAppliesToColliderWithoutRestartingContacts) {
    StaticBox("floor", {0.f, -0.5f}, {20.f, 1.f}, "ground");
    GameObject* ball = Ball("ball", {0.f, 0.6f}, 0.5f);
    ContactLog* l = Watch(ball);
    Run(60);
    EXPECT_NEAR(ball->transform().position().y, 0.5f, 0.02f);
    EXPECT_EQ(l->collisions, 1);
    // The bottom of the ball is now about 0.5 below the floor's top, so the solver has to push the
    // centre up from 0.5 to 1. Recreating the shape would end the contact and report a second hit.
    ball->transform().SetLocalScale(2.f);  // radius 1 from now on
    Run(60);
    EXPECT_NEAR(ball->transform().position().y, 1.f, 0.02f);
    EXPECT_EQ(l->collisions, 1) << "a shape that grows keeps its contact";
    EXPECT_NEAR(ball->GetComponent<CircleCollider2D>()->bounds().size.x, 2.f, 1e-5f);
}

// ------------------------------------------------------------------ triggers

TEST_F(PhysicsTest, TriggerEnterStayExitAreToldToBothSidesAfterTheStep) {
    GameObject* gate = StaticBox("gate", {0.f, 0.f}, {1.f, 1.f}, "canon", true);
    Watch(gate);
    GameObject* ball = Ball("ball", {0.f, -2.f}, 0.25f, 0.f);
    auto* rb = ball->GetComponent<Rigidbody2D>();
    rb->SetVelocity({0.f, 5.f});
    ContactLog* ballLog = Watch(ball);
    // Joined with && in the callback, so one stale pose at any enter keeps it false to the end.
    bool poseWasCurrent = true;
    ballLog->onEnter = [&](ContactLog& self, Collider2D*) {
        // Told after the step: the transform already shows where the step left the body.
        poseWasCurrent =
            poseWasCurrent && self.transform().position() == rb->position() && Time::inFixedStep;
    };
    // The ball moves 0.1 per step and overlaps the gate while its centre is between y -0.75 and
    // 0.75, about 15 steps. Forty steps take it from -2 to 2, well clear on the far side.
    Run(40);

    EXPECT_TRUE(poseWasCurrent);
    EXPECT_EQ(Count(log, "ball enter gate(canon)"), 1);
    EXPECT_EQ(Count(log, "gate enter ball(ball)"), 1);
    EXPECT_EQ(Count(log, "ball exit gate(canon)"), 1);
    EXPECT_EQ(Count(log, "gate exit ball(ball)"), 1);
    const int stays = Count(log, "ball stay gate(canon)");
    // A loose lower bound, as the exact number depends on how the edge steps fall. The other side
    // must then report precisely the same number.
    EXPECT_GE(stays, 10);
    EXPECT_EQ(Count(log, "gate stay ball(ball)"), stays);
    EXPECT_EQ(Count(log, "hit"), 0) << "a trigger never reports solid hits";
    // Enter, then the stays, then the exit, for each side.
    std::vector<std::string> ballSide;
    // The spaces around "ball" pick the lines where it is the listener; the gate's own lines
    // contain "ball(" instead. Dropping four characters removes the step number.
    for (const auto& l : log)
        if (l.find(" ball ") != std::string::npos && l.find("gate(") != std::string::npos)
            ballSide.push_back(l.substr(4));
    ASSERT_EQ(static_cast<int>(ballSide.size()), stays + 2);
    EXPECT_EQ(ballSide.front(), "ball enter gate(canon)");
    EXPECT_EQ(ballSide.back(), "ball exit gate(canon)");
}

TEST_F(PhysicsTest, ChildColliderReportsToItsObjectAndToTheBodysObject) {
    StaticBox("gate", {0.f, 1.f}, {1.f, 0.2f}, "canon", true);
    GameObject* body = GameObject::Create("body");
    auto* rb = body->AddComponent<Rigidbody2D>();
    rb->SetGravityScale(0.f);
    Watch(body);
    GameObject* nose = GameObject::Create("nose", body);
    nose->transform().SetLocalPosition({0.f, 0.5f});
    nose->AddComponent<CircleCollider2D>()->SetRadius(0.1f);
    Watch(nose);
    // The body is found on the parent, since the nose has no Rigidbody2D of its own.
    EXPECT_EQ(nose->GetComponent<CircleCollider2D>()->attachedRigidbody(), rb);
    Run(2);
    EXPECT_TRUE(log.empty()) << "the nose at y 0.5 is clear of the gate";
    rb->SetVelocity({0.f, 2.f});
    // The top of the nose is at 0.6 and the gate begins at 0.9. Fifteen steps at speed 2 move it
    // 0.6, so it enters and is still inside at the end, and each listener gets one enter.
    Run(15);
    EXPECT_EQ(Count(log, "nose enter gate"), 1);
    EXPECT_EQ(Count(log, "body enter gate"), 1);
    EXPECT_EQ(Count(log, "gate enter"), 0) << "the gate has no listener";
}

// ------------------------------------------------------------------ filtering

TEST_F(PhysicsTest, IgnoredLayerPairsNeverTouch) {
    constexpr int kBall = 8, kGround = 9, kCoin = 10;
    GameObject* floor = StaticBox("floor", {0.f, -0.5f}, {20.f, 1.f}, "ground");
    // Layers are assigned after the colliders exist, so the filter has to follow a later change of
    // layer.
    floor->layer = kGround;
    GameObject* gate = StaticBox("gate", {3.f, 2.f}, {1.f, 1.f}, "canon", true);
    gate->layer = kCoin;
    Watch(gate);
    GameObject* ball = Ball("ball", {0.f, 2.f}, 0.5f);
    ball->layer = kBall;
    GameObject* coin = Ball("coin", {3.f, 4.f}, 0.2f);
    coin->layer = kBall;
    Watch(ball);
    Physics2D::IgnoreLayerCollision(kBall, kGround);
    Physics2D::IgnoreLayerCollision(kBall, kCoin);
    // Asked with the two layers in the opposite order from the call that set them.
    EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(kGround, kBall)) << "the matrix is symmetric";
    // The coin falls through the gate's place during these steps as well, so the empty log covers
    // the trigger pair and not just the solid floor.
    Run(60);
    EXPECT_LT(ball->transform().position().y, -2.f) << "fell through the floor";
    EXPECT_TRUE(log.empty());

    // Collisions come back at once, also for pairs already overlapping; the same holds when
    // an object changes layer.
    Physics2D::IgnoreLayerCollision(kBall, kCoin, false);
    coin->transform().SetPosition({3.f, 2.f});
    Run();
    EXPECT_EQ(Count(log, "gate enter coin"), 1);
    // The coin moves to a layer that still collides with the gate's; it is the next call that
    // ignores the new pair. The overlap has not ended, so the exit comes from filtering alone.
    coin->layer = kGround;
    Physics2D::IgnoreLayerCollision(kGround, kCoin);
    Run();
    EXPECT_EQ(Count(log, "gate exit coin"), 1);
}

TEST_F(PhysicsTest, DisabledColliderTouchesNothingUntilEnabledAgain) {
    GameObject* floor = StaticBox("floor", {0.f, -0.5f}, {20.f, 1.f}, "ground");
    auto* floorBox = floor->GetComponent<BoxCollider2D>();
    floorBox->SetEnabled(false);
    GameObject* gate = StaticBox("gate", {5.f, 0.f}, {1.f, 1.f}, "canon", true);
    Watch(gate);
    GameObject* ball = Ball("ball", {0.f, 1.f}, 0.5f);
    ContactLog* ballLog = Watch(ball);
    Run(40);
    EXPECT_LT(ball->transform().position().y, -1.f);
    EXPECT_EQ(ballLog->collisions, 0);

    floorBox->SetEnabled(true);
    ball->transform().SetPosition({0.f, 1.f});
    // Drops the speed gained in the fall through the disabled floor, so this is a fresh fall from
    // height 1 and its first contact is the one hit counted.
    ball->GetComponent<Rigidbody2D>()->SetVelocity({});
    Run(30);
    EXPECT_EQ(ballLog->collisions, 1);

    // A trigger switched off while something is inside tells both sides it left.
    Ball("coin", {5.f, 0.f}, 0.2f, 0.f);
    Run(2);
    ASSERT_EQ(Count(log, "gate enter coin"), 1);
    gate->GetComponent<BoxCollider2D>()->SetEnabled(false);
    Run();
    EXPECT_EQ(Count(log, "gate exit coin"), 1);
    const size_t before = log.size();
    Run(5);
    EXPECT_EQ(log.size(), before) << "no stays while disabled";
    gate->GetComponent<BoxCollider2D>()->SetEnabled(true);
    Run();
    // The log is never cleared, so this is the first enter plus one new enter for an overlap that
    // was there before the trigger was enabled.
    EXPECT_EQ(Count(log, "gate enter coin"), 2);
}

TEST_F(PhysicsTest, DeactivatedObjectLeavesTheWorldAndComesBackWhereItWasPut) {
    GameObject* gate = StaticBox("gate", {0.f, 0.f}, {1.f, 1.f}, "canon", true);
    Watch(gate);
    GameObject* ball = Ball("ball", {0.f, 0.f}, 0.2f, 0.f);
    Run(3);
    ASSERT_EQ(Count(log, "gate enter ball"), 1);
    ball->SetActive(false);
    Run();
    EXPECT_EQ(Count(log, "gate exit ball"), 1);
    ball->transform().SetPosition({4.f, 0.f});
    // Gravity is on during the inactive frames so that a body still being simulated would visibly
    // fall. It goes back to 0 before activation, to keep the ball in the gate.
    ball->GetComponent<Rigidbody2D>()->SetGravityScale(1.f);
    Run(10);
    EXPECT_EQ(ball->transform().position(), Vec2(4.f, 0.f)) << "no simulation while inactive";
    ball->transform().SetPosition({0.f, 0.f});
    ball->GetComponent<Rigidbody2D>()->SetGravityScale(0.f);
    ball->SetActive(true);
    Run();
    EXPECT_EQ(Count(log, "gate enter ball"), 2);
    // The body must take the position written to the transform while it was inactive, not the one
    // it had when it left.
    EXPECT_EQ(ball->GetComponent<Rigidbody2D>()->position(), Vec2(0.f, 0.f));
}

// ------------------------------------------------------------------ destruction

TEST_F(PhysicsTest, ObjectsDestroyedMidContactAreSkippedSafely) {
    GameObject* gate = StaticBox("gate", {0.f, 0.f}, {2.f, 1.f}, "canon", true);
    ContactLog* gateLog = Watch(gate);
    GameObject* a = Ball("a", {-0.5f, -1.f}, 0.2f, 0.f);
    GameObject* b = Ball("b", {0.5f, -1.f}, 0.2f, 0.f);
    a->GetComponent<Rigidbody2D>()->SetVelocity({0.f, 5.f});
    b->GetComponent<Rigidbody2D>()->SetVelocity({0.f, 5.f});
    Watch(a);
    Watch(b);
    // A Ref turns false once its object is destroyed, so the callback and the checks can ask
    // whether a and b still exist; the plain pointers cannot tell.
    Ref<GameObject> refA(a), refB(b);
    // Both enter in the same step. The first one told destroys a (at the end of the frame)
    // and takes b's collider away at once, while b's events are still queued.
    gateLog->onEnter = [&](ContactLog&, Collider2D*) {
        // The gate may be told about both balls, so the reaction can run twice; each branch first
        // checks that there is still something to remove.
        if (refA) Destroy(refA.Get());
        if (refB) {
            if (auto* c = refB->GetComponent<CircleCollider2D>()) refB->RemoveComponent(c);
        }
    };
    Run(12);
    EXPECT_FALSE(refA);
    ASSERT_TRUE(refB);
    EXPECT_GE(Count(log, "gate enter"), 1);
    EXPECT_EQ(Count(log, " b enter"), 0) << "b's collider was gone before its turn";
    EXPECT_EQ(Count(log, "exit"), 0) << "no notification names a destroyed collider";
    // Counts the pairs the physics world still holds. A destroyed collider must not leave one
    // behind, even though no exit was reported.
    EXPECT_EQ(world.System<PhysicsWorld>().stats().triggerPairs, 0);

    // Destroying the other side of a lasting contact, from inside a stay.
    GameObject* c = Ball("c", {0.f, 0.f}, 0.2f, 0.f);
    Ref<GameObject> refC(c);
    gateLog->onEnter = nullptr;
    // The object lives until the end of the frame, so this stay is completed normally, and exactly
    // one is logged although five frames run.
    gateLog->onStay = [&](ContactLog&, Collider2D* other) { Destroy(other->gameObject()); };
    Run(5);
    EXPECT_FALSE(refC);
    EXPECT_EQ(Count(log, "gate stay c"), 1);
    EXPECT_EQ(world.System<PhysicsWorld>().stats().triggerPairs, 0);
}

TEST_F(PhysicsTest, RemovedRigidbodyLeavesItsCollidersStatic) {
    GameObject* ball = Ball("ball", {0.f, 3.f}, 0.5f);
    auto* circle = ball->GetComponent<CircleCollider2D>();
    Run(5);
    ball->RemoveComponent(ball->GetComponent<Rigidbody2D>());
    EXPECT_EQ(circle->attachedRigidbody(), nullptr);
    const Vec2 at = ball->transform().position();
    Run(10);
    EXPECT_EQ(ball->transform().position(), at);
    // The circle must remain in the world as a static shape at the height where the body was
    // removed: the ray travels along that height from x -5 and meets it near x -0.5.
    EXPECT_TRUE(Physics2D::Raycast({-5.f, at.y}, {1.f, 0.f}, 10.f));
}

TEST_F(PhysicsTest, ColliderMovedUnderABodyJoinsIt) {
    GameObject* body = Ball("body", {0.f, 0.f}, 0.2f, 0.f);
    auto* rb = body->GetComponent<Rigidbody2D>();
    GameObject* shield = StaticBox("shield", {3.f, 0.f}, {1.f, 1.f});
    auto* box = shield->GetComponent<BoxCollider2D>();
    EXPECT_EQ(box->attachedRigidbody(), nullptr);
    shield->transform().SetParent(&body->transform());
    // The new parent is picked up in a step, so attachedRigidbody is read after one frame, here
    // and again after detaching.
    Run();
    EXPECT_EQ(box->attachedRigidbody(), rb);
    rb->SetVelocity({0.f, 1.f});
    Run(10);
    EXPECT_NEAR(shield->transform().position().y, 0.2f, 1e-4f) << "carried by the body";
    RaycastHit2D hit = Physics2D::Raycast({3.f, -3.f}, {0.f, 1.f}, 10.f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider, box);
    // The shield rose with the body to y 0.2 and is 1 high, so its lower face is at -0.3. The ray
    // sees the moved shape and not just a moved transform.
    EXPECT_NEAR(hit.point.y, -0.3f, 1e-3f);
    shield->transform().SetParent(nullptr);
    Run();
    EXPECT_EQ(box->attachedRigidbody(), nullptr);
}

// ------------------------------------------------------------------ queries

TEST_F(PhysicsTest, RaycastFindsTheClosestColliderOnTheNamedLayers) {
    LayerMask::SetLayerName(8, "Ball");
    // The unknown name adds no bit, so the mask is just 1 << 8 = 256, although looking that name
    // up alone gives -1.
    const int ballMask = LayerMask::GetMask({"Ball", "NoSuchLayer"});
    EXPECT_EQ(ballMask, 1 << 8);
    EXPECT_EQ(LayerMask::NameToLayer("Ball"), 8);
    EXPECT_EQ(LayerMask::NameToLayer("NoSuchLayer"), -1);

    GameObject* wall = StaticBox("wall", {0.f, 2.f}, {3.f, 0.2f});  // default layer, in the way
    GameObject* near = Ball("near", {0.f, 5.f}, 0.5f, 0.f);
    GameObject* far = Ball("far", {2.f, 9.f}, 1.f, 0.f);
    GameObject* bullet = Bullet("bullet", {-2.f, 6.f}, true);
    near->layer = far->layer = bullet->layer = 8;
    far->GetComponent<CircleCollider2D>()->SetTrigger(true);
    Run();

    // The direction has length 2, yet the distance is expected in world units: 5 - 0.5 = 4.5. The
    // wall at y 2 lies in the way and is skipped by the mask.
    RaycastHit2D hit = Physics2D::Raycast({0.f, 0.f}, {0.f, 2.f}, 20.f, ballMask);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider, near->GetComponent<CircleCollider2D>());
    EXPECT_EQ(hit.rigidbody, near->GetComponent<Rigidbody2D>());
    EXPECT_NEAR(hit.distance, 4.5f, 1e-4f);
    EXPECT_NEAR(hit.point.y, 4.5f, 1e-4f);
    EXPECT_NEAR(hit.normal.y, -1.f, 1e-4f);

    hit = Physics2D::Raycast({2.f, 0.f}, {0.f, 1.f}, 20.f, ballMask);
    ASSERT_TRUE(hit) << "triggers are hit too";
    EXPECT_EQ(hit.collider, far->GetComponent<CircleCollider2D>());
    // The circle's centre is at y 9 with radius 1, so the ray from y 0 meets it after 8.
    EXPECT_NEAR(hit.distance, 8.f, 1e-4f);

    hit = Physics2D::Raycast({-2.f, 0.f}, {0.f, 1.f}, 20.f, ballMask);
    ASSERT_TRUE(hit) << "fast trigger bodies are hit as well";
    EXPECT_EQ(hit.collider, bullet->GetComponent<BoxCollider2D>());
    // The bullet's centre is at y 6 and its half height is 0.2, so the hit comes after 5.8.
    EXPECT_NEAR(hit.distance, 5.8f, 1e-4f);

    // Without a mask the wall on the default layer is the closest hit, which shows that the
    // earlier ray really passed through it.
    EXPECT_EQ(Physics2D::Raycast({0.f, 0.f}, {0.f, 1.f}, 20.f).collider,
              wall->GetComponent<BoxCollider2D>());
    EXPECT_FALSE(Physics2D::Raycast({0.f, 0.f}, {0.f, 1.f}, 3.f, ballMask)) << "too short";
    EXPECT_FALSE(Physics2D::Raycast({0.f, 0.f}, {0.f, -1.f}, 20.f, ballMask));
    // A direction of zero length yields no hit.
    EXPECT_FALSE(Physics2D::Raycast({0.f, 0.f}, {0.f, 0.f}, 20.f, ballMask));
    LayerMask::SetLayerName(8, "");
}

// ------------------------------------------------------------------ code-driven motion

TEST_F(PhysicsTest, MovingOrRescalingAParentCarriesTheCollidersBelowIt) {
    // The step reads a transform again only when it or one above it changed: a change made
    // only to a parent must still reach a static collider and a body's child collider.
    StaticBox("floor", {0.f, -10.5f}, {20.f, 1.f}, "ground");
    GameObject* coin = Ball("coin", {6.f, -9.8f}, 0.2f);
    GameObject* carrier = GameObject::Create("carrier");
    GameObject* gate = StaticBox("gate", {0.f, 0.f}, {1.f, 1.f}, "canon", true);
    // With false the gate takes its local position relative to the carrier. Both are at the origin
    // here, so its place does not change.
    gate->transform().SetParent(&carrier->transform(), false);
    Watch(gate);
    Run(80);
    // The coin has to be asleep, so that the contact can come only from the gate's movement and
    // not from a body that is still moving.
    ASSERT_TRUE(coin->GetComponent<Rigidbody2D>()->IsSleeping());
    // Puts the gate over y -9.9 to -8.9, while the coin resting on the floor covers -10 to -9.6.
    // Only the parent's transform is written.
    carrier->transform().SetPosition({6.f, -9.4f});
    Run();
    EXPECT_EQ(Count(log, "gate enter coin"), 1) << "the parent's move carried the gate";

    GameObject* ball = Ball("ball", {0.f, 0.f}, 0.2f, 0.f);
    GameObject* arm = GameObject::Create("arm", ball);
    arm->transform().SetLocalPosition({1.f, 0.f});
    arm->AddComponent<CircleCollider2D>()->SetRadius(0.2f);
    GameObject* post = StaticBox("post", {2.5f, 0.f}, {0.4f, 0.4f}, "canon", true);
    Watch(post);
    Run();
    EXPECT_EQ(Count(log, "post enter"), 0);
    // The arm's right edge is at 1.6 + 0.32 = 1.92, short of the post at 2.3. At scale 2 it is at
    // 2 + 0.4 = 2.4, so both the offset and the radius have to follow the parent's scale.
    ball->transform().SetLocalScale(1.6f);  // the arm moves out to x 1.6, its circle to 0.32
    Run();
    EXPECT_EQ(Count(log, "post enter"), 0);
    ball->transform().SetLocalScale(2.f);  // to x 2, radius 0.4: reaches the post's edge at 2.3
    Run();
    EXPECT_EQ(Count(log, "post enter arm"), 1);
}

TEST_F(PhysicsTest, TransformMovedByCodeCarriesTheBody) {
    // A body tweened by its transform is where the tween put it when the step runs.
    GameObject* gate = StaticBox("gate", {3.f, 0.f}, {1.f, 1.f}, "canon", true);
    Watch(gate);
    GameObject* ball = Ball("ball", {0.f, 0.f}, 0.2f, 0.f);
    auto* rb = ball->GetComponent<Rigidbody2D>();
    // Steps of 0.2 bring the ball to x 3. It first overlaps the gate, whose left face is at 2.5,
    // when its centre passes 2.3, at i = 12, and it stays inside from then on.
    for (int i = 1; i <= 15; ++i) {
        ball->transform().SetPosition({0.2f * static_cast<float>(i), 0.f});
        Run();
        EXPECT_NEAR(rb->position().x, 0.2f * static_cast<float>(i), 1e-5f);
    }
    EXPECT_EQ(Count(log, "gate enter ball"), 1);
    EXPECT_EQ(rb->velocity(), Vec2(0.f, 0.f)) << "moving the transform sets no velocity";

    // A static trigger moved by code finds a body asleep on the floor (a cannon over coins).
    StaticBox("floor", {0.f, -10.5f}, {20.f, 1.f}, "ground");
    GameObject* coin = Ball("coin", {6.f, -9.8f}, 0.2f);
    Run(80);
    ASSERT_TRUE(coin->GetComponent<Rigidbody2D>()->IsSleeping());
    gate->transform().SetPosition({3.f, -9.5f});
    // The gate slides from x 3 to 7 in steps of 0.5. Its right face passes the coin's left edge at
    // 5.8 on the fifth step, and by the last step it has left the coin again.
    for (int i = 0; i < 8; ++i) {
        gate->transform().Translate({0.5f, 0.f});
        Run();
    }
    EXPECT_EQ(Count(log, "gate enter coin"), 1);
}

// ------------------------------------------------------------------ fast trigger path

struct PathScene : SceneKit {
    bool fast = false;
    GameObject* bullet = nullptr;
    Rigidbody2D* rb = nullptr;
    GameObject* ball = nullptr;
    GameObject* ball2 = nullptr;
};

// One scenario, run once for each trigger path. An empty setup or script is skipped.
struct BulletPath {
    const char* name;
    std::function<void(PathScene&)> setup;
    // Runs before each frame with a count from 0, while the log counts from 1: what the script
    // does at 10 shows up in lines numbered 011.
    std::function<void(int step, PathScene&)> script;
    // Whether a bullet should report an enter at all. Without it, two equally empty logs would
    // pass as agreement.
    bool touches;
};

// Every notification of a run, sorted within each step (the two paths may tell the pairs
// of one step in another order).
std::vector<std::string> RunPath(const BulletPath& path, bool fast) {
    World w;
    PathScene s;
    s.fast = fast;
    s.StaticBox("floor", {0.f, -4.5f}, {20.f, 1.f}, "ground");
    s.ball = s.Ball("ball", {0.f, 0.f}, 0.5f, 0.f);
    s.ball2 = s.Ball("ball2", {1.2f, 2.f}, 0.3f, 0.f);
    s.Watch(s.ball);
    s.Watch(s.ball2);
    s.bullet = s.Bullet("bullet", {0.f, -2.f}, fast);
    s.rb = s.bullet->GetComponent<Rigidbody2D>();
    s.Watch(s.bullet);
    // Proves that the flag selected the intended path; otherwise the comparison could be of one
    // implementation with itself. It is read before setup, which may add more fast bullets.
    EXPECT_EQ(w.System<PhysicsWorld>().stats().fastBodies, fast ? 1 : 0);
    if (path.setup) path.setup(s);
    for (int i = 0; i < 70; ++i) {
        if (path.script) path.script(i, s);
        s.Frame(w);
    }
    // Some paths ignore a layer pair, and this is used by a plain TEST without the fixture's
    // TearDown, so the matrix is reset here for the next run.
    Physics2D::ResetLayerCollisions();
    // The zero-padded step number leads each line, so sorting as text keeps steps in order and
    // only rearranges lines within one step.
    std::sort(s.log.begin(), s.log.end());
    return s.log;
}

TEST(FastTriggerPathTest, TellsTheSameEventsAsEngineSensors) {
    // Returns a setup function that holds its own copy of the speed, as the call's parameter is
    // gone when the path runs. At 15 the bullet moves 0.3 per step and first touches the ball in
    // step 5; at 2 it moves 0.04 and touches in step 33.
    auto up = [](float speed) {
        return [speed](PathScene& s) { s.rb->SetVelocity({0.f, speed}); };
    };
    const BulletPath paths[] = {
        {"flies up through a ball", up(15.f), nullptr, true},
        {"flies slowly through a ball", up(2.f), nullptr, true},
        {"moved by its transform every step", nullptr,
         [](int, PathScene& s) {
             s.bullet->transform().Translate({0.f, 0.3f});
         },
         true},
        {"moved through its body every step", nullptr,
         [](int, PathScene& s) {
             s.rb->MoveObject(s.bullet->transform().position() + Vec2{0.f, 0.3f});
         },
         true},
        {"moved through its body under a parent that turns and slides",
         [](PathScene& s) {
             GameObject* carrier = GameObject::Create("carrier");
             carrier->transform().SetPosition({0.5f, -0.5f});
             s.bullet->transform().SetParent(&carrier->transform());
         },
         [](int i, PathScene& s) {
             // The parent turns by 3 on each step and sometimes slides before the target is
             // computed, so the target already includes the parent's motion and adds 0.2 upwards
             // in world space.
             Transform& carrier = *s.bullet->transform().parent();
             carrier.SetLocalRotation(static_cast<float>(i) * 3.f);
             if (i % 7 == 0) carrier.Translate({-0.05f, 0.f});
             s.rb->MoveObject(s.bullet->transform().position() + Vec2{0.f, 0.2f});
         },
         true},
        {"its collider on an object below the body",
         [](PathScene& s) {
             // Turns off the body's own box so that only the child's smaller one can touch. The
             // listener stays on the body and hears of the child's contacts.
             s.bullet->GetComponent<BoxCollider2D>()->SetEnabled(false);
             // Named as its body: the checks below read the names told.
             GameObject* tip = GameObject::Create("bullet", s.bullet);
             tip->transform().SetLocalPosition({0.f, 0.2f});
             auto* box = tip->AddComponent<BoxCollider2D>();
             box->SetSize({0.1f, 0.2f});
             box->SetTrigger(true);
             s.rb->SetVelocity({0.f, 10.f});
         },
         nullptr, true},
        {"teleported in and out", nullptr,
         [](int i, PathScene& s) {
             // Jumps straight into the ball and four steps later below it, so enter and exit come
             // without a crossing of the edge in small moves.
             if (i == 10) s.bullet->transform().SetPosition({0.f, 0.1f});
             if (i == 14) s.bullet->transform().SetPosition({0.f, -3.f});
         },
         true},
        {"passes beside a ball",
         [](PathScene& s) {
             // The left side of the box is at 0.6 - 0.05 = 0.55, just past the ball's right edge
             // at 0.5, and the right side at 0.65 is short of ball2 at 0.9. At x 0.5 in the next
             // path the left side is 0.45, which overlaps.
             s.bullet->transform().SetPosition({0.6f, -2.f});
             s.rb->SetVelocity({0.f, 10.f});
         },
         nullptr, false},
        {"grazes a ball",
         [](PathScene& s) {
             s.bullet->transform().SetPosition({0.5f, -2.f});
             s.rb->SetVelocity({0.f, 10.f});
         },
         nullptr, true},
        {"a falling ball meets a bullet at rest",
         [](PathScene& s) { s.ball->GetComponent<Rigidbody2D>()->SetGravityScale(1.f); }, nullptr,
         true},
        {"a ball rolls across the bullet's path",
         [](PathScene& s) {
             // Both bodies move. In step 31 the ball's centre is at -3 + 31 * 0.08 = -0.52 and the
             // bullet's left side at -0.05, a gap of 0.47 that is below the radius of 0.5.
             s.ball->transform().SetPosition({-3.f, 0.f});
             s.ball->GetComponent<Rigidbody2D>()->SetVelocity({4.f, 0.f});
             s.bullet->transform().SetPosition({0.f, -0.6f});
             s.rb->SetVelocity({0.f, 1.f});
         },
         nullptr, true},
        {"despawned on its first hit, respawned below",
         [](PathScene& s) {
             s.rb->SetVelocity({0.f, 15.f});
             s.bullet->GetComponent<ContactLog>()->onEnter = [](ContactLog& self, Collider2D* o) {
                 // Deactivates the bullet from inside its own notification, so the contact has to
                 // end while events of that step are being told.
                 if (o->gameObject()->CompareTag("ball")) self.gameObject()->SetActive(false);
             };
         },
         [](int i, PathScene& s) {
             // Waits for a multiple of 10, which leaves the bullet inactive for some frames. The
             // position is set before activation so that it does not come back inside the ball.
             if (!s.bullet->activeSelf() && i % 10 == 0) {
                 s.bullet->transform().SetPosition({0.f, -2.f});
                 s.bullet->SetActive(true);
             }
         },
         true},
        {"tilted and spinning",
         [](PathScene& s) {
             // Turns the box out of line with the axes and keeps it spinning, so an overlap check
             // on upright boxes alone would disagree with the engine.
             s.bullet->transform().SetRotation(45.f);
             s.rb->SetVelocity({0.8f, 12.f});
             s.rb->SetAngularVelocity(360.f);
         },
         nullptr, true},
        {"starts inside a ball",
         [](PathScene& s) {
             // Overlaps from the very first step without having moved, and leaves only by the jump
             // at i = 35.
             s.bullet->transform().SetPosition({0.1f, 0.f});
         },
         [](int i, PathScene& s) {
             if (i == 35) s.bullet->transform().SetPosition({0.f, -3.f});
         },
         true},
        {"the ball's collider goes off while hit", up(4.f),
         [](int i, PathScene& s) {
             auto* circle = s.ball->GetComponent<CircleCollider2D>();
             // At 0.08 per step the bullet is at y -0.24 when the circle goes off and at 0.08 when
             // it comes back, inside the ball both times. The log must hold an exit and a second
             // enter.
             if (i == 22) circle->SetEnabled(false);
             if (i == 26) circle->SetEnabled(true);
         },
         true},
        {"the ball is deactivated while hit", up(4.f),
         [](int i, PathScene& s) {
             // The same timing as above, but the whole object leaves the world instead of its
             // collider alone.
             if (i == 22) s.ball->SetActive(false);
             if (i == 26) s.ball->SetActive(true);
         },
         true},
        {"layers that come to ignore each other mid-contact",
         [](PathScene& s) {
             s.bullet->transform().SetPosition({1.2f, -2.f});
             s.bullet->layer = 9;
             Physics2D::IgnoreLayerCollision(8, 9);
             s.rb->SetVelocity({0.f, 15.f});
         },
         [](int i, PathScene& s) {
             // After 13 steps of 0.3 the bullet is at y 1.9, inside ball2. Changing the ball's
             // layer makes the pair an ignored one and ends the contact; the later jump sends the
             // bullet through again, now without any.
             if (i == 13) s.ball2->layer = 8;
             if (i == 30) s.bullet->transform().SetPosition({1.2f, -1.f});
         },
         true},
        {"a volley through two balls",
         [](PathScene& s) {
             s.rb->SetVelocity({0.f, 15.f});
             for (int k = 0; k < 4; ++k) {
                 char name[16];
                 std::snprintf(name, sizeof name, "volley%d", k);
                 // The bullets sit at x 0.3, 0.6, 0.9 and 1.2: the first crosses ball, the second
                 // passes between the two, and the last two cross ball2. They use the flag of the
                 // run, so the whole volley takes the same path.
                 GameObject* b = s.Bullet(name, {0.3f * static_cast<float>(k + 1), -2.5f}, s.fast);
                 b->GetComponent<Rigidbody2D>()->SetVelocity({0.f, 15.f});
                 s.Watch(b);
             }
         },
         nullptr, true},
        {"the bullet turns dynamic and back", up(3.f),
         [](int i, PathScene& s) {
             // By now the bullet is at y -0.5 and already touching the ball, so the change of body
             // type happens during a contact and the body has to switch paths with it.
             if (i == 25) s.rb->SetBodyType(RigidbodyType2D::Dynamic);
             if (i == 27) {
                 s.rb->SetBodyType(RigidbodyType2D::Kinematic);
                 // Set again because forces and gravity may have changed the velocity during the
                 // two dynamic steps.
                 s.rb->SetVelocity({0.f, 3.f});
             }
         },
         true},
    };
    for (const BulletPath& path : paths) {
        SCOPED_TRACE(path.name);
        const std::vector<std::string> fast = RunPath(path, true);
        const std::vector<std::string> engine = RunPath(path, false);
        EXPECT_EQ(fast, engine);
        // The volley's first bullet is counted as well, so an enter from either one is enough.
        const int enters = Count(fast, "bullet enter") + Count(fast, "volley0 enter");
        if (path.touches)
            EXPECT_GT(enters, 0);
        else
            EXPECT_EQ(enters, 0);
        EXPECT_EQ(Count(fast, "bullet enter"), Count(fast, "enter bullet(")) << "both sides told";
        // HasFailure looks at the whole test, so once a path has failed, the later ones are
        // printed too. Setting PHYSICS_TEST_DUMP prints all logs without a failure.
        if (::testing::Test::HasFailure() || std::getenv("PHYSICS_TEST_DUMP")) {
            std::printf("%s\n", path.name);
            for (const auto& l : fast) std::printf("  fast   %s\n", l.c_str());
            for (const auto& l : engine) std::printf("  engine %s\n", l.c_str());
        }
    }
}

// Runs one crowded scene twice in separate worlds and compares the logs with their step numbers,
// so a hit that arrives one step later counts as a difference.
TEST(PhysicsScenes, SameInputsGiveTheSameRun) {
    auto run = [](std::vector<std::string>& out) {
        World w;
        SceneKit kit;
        kit.StaticBox("floor", {0.f, -0.5f}, {6.f, 1.f}, "ground");
        // The inner faces of the walls are at x -3 and 3, exactly the ends of the floor, so the
        // balls stay in a closed pit and keep colliding.
        kit.StaticBox("left", {-3.5f, 5.f}, {1.f, 12.f});
        kit.StaticBox("right", {3.5f, 5.f}, {1.f, 12.f});
        std::vector<GameObject*> balls;
        for (int i = 0; i < 6; ++i) {
            char name[8];
            std::snprintf(name, sizeof name, "b%d", i);
            GameObject* b = kit.Ball(
                name, {-2.f + 0.7f * static_cast<float>(i), 2.f + 0.9f * static_cast<float>(i)},
                0.3f);
            b->GetComponent<CircleCollider2D>()->SetBounciness(0.9f);
            // Speeds run from 1.5 on the left to -1 on the right, which drives the balls towards
            // each other. Neighbours start about 1.14 apart, so with radius 0.3 none overlap at
            // first.
            b->GetComponent<Rigidbody2D>()->SetVelocity({1.5f - 0.5f * static_cast<float>(i), 0.f});
            kit.Watch(b);
            balls.push_back(b);
        }
        kit.Frame(w, 200);
        out = kit.log;
        for (GameObject* b : balls) {
            char line[64];
            // Hexadecimal floats print the exact value, so a difference in the last bit makes the
            // lines unequal where rounded decimals could hide it.
            std::snprintf(line, sizeof line, "%a %a", b->transform().position().x,
                          b->transform().position().y);
            out.push_back(line);
        }
    };
    std::vector<std::string> first, second;
    run(first);
    run(second);
    // Six lines are final positions, so more than 20 means that a fair number of contacts happened
    // and the equality below has something to compare.
    EXPECT_GT(first.size(), 20u);
    EXPECT_EQ(first, second);
}

}  // namespace
