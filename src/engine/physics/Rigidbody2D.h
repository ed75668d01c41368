#pragma once
#include <box2d/b2_math.h>

#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/WorldPose.h"

class b2Body;

namespace engine {

class PhysicsWorld;
class FastTriggerPath;

// A 2D rigid body driven by the physics step. The body follows its transform whenever code
// (or a tween) moved the object since the last step, and writes its pose back to the
// transform after each step. Settings made before the body exists are kept and applied when
// it is made (on Awake); deactivating the object takes the body out of the world until it is
// active again.
class Rigidbody2D : public Behaviour {
  public:
    ~Rigidbody2D() override;

    RigidbodyType2D bodyType() const { return type_; }
    void SetBodyType(RigidbodyType2D type);
    bool isKinematic() const { return type_ == RigidbodyType2D::Kinematic; }
    void SetKinematic(bool kinematic);

    Vec2 velocity() const;
    void SetVelocity(Vec2 velocity);
    // Degrees per second, counter-clockwise.
    float angularVelocity() const;
    void SetAngularVelocity(float degreesPerSecond);
    float gravityScale() const { return gravityScale_; }
    void SetGravityScale(float scale);
    // Until set, a dynamic body's mass comes from its colliders' density and area.
    float mass() const;
    void SetMass(float mass);
    float drag() const { return drag_; }
    void SetDrag(float drag);
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float drag);
    bool freezeRotation() const { return freezeRotation_; }
    void SetFreezeRotation(bool freeze);
    // A body that is not simulated takes no part in the step and touches nothing.
    bool simulated() const { return simulated_; }
    void SetSimulated(bool simulated);

    // A kinematic body whose colliders are all triggers and that only needs to be told what
    // it overlaps (bullets) can skip Box2D: it moves by its velocity and its
    // shapes are tested against the dynamic bodies directly, with the same enter, stay and
    // exit events. While set, the body's colliders act as triggers. Only honoured for
    // kinematic bodies; switching it on a live body ends and restarts its contacts.
    bool fastTrigger() const { return fastTrigger_; }
    void SetFastTrigger(bool fast);

    // Force mode applies F for the next physics step only (velocity change F * dt / m);
    // impulse mode changes the velocity by F / m at once. Only dynamic bodies respond.
    void AddForce(Vec2 force, ForceMode2D mode = ForceMode2D::Force);
    // Moves the body to `position` during the next step (kinematic motion).
    void MovePosition(Vec2 position);

    Vec2 position() const;
    float rotation() const;  // degrees
    bool IsAwake() const;
    bool IsSleeping() const { return !IsAwake(); }
    void WakeUp();
    void Sleep();

    const std::vector<Collider2D*>& attachedColliders() const { return colliders_; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    friend class PhysicsWorld;
    friend class FastTriggerPath;

    bool WantsFastPath() const { return fastTrigger_ && type_ == RigidbodyType2D::Kinematic; }

    PhysicsWorld* physics_ = nullptr;
    b2Body* body_ = nullptr;  // null on the fast path
    bool created_ = false;
    bool dead_ = false;    // destroyed: colliders look further up for a body
    bool live_ = false;    // between OnEnable and OnDisable
    bool active_ = false;  // takes part in the step (live and simulated)
    bool fast_ = false;
    int32_t slot_ = -1;
    std::vector<Collider2D*> colliders_;
    Pose2D observed_;  // transform pose as last read or written by the world

    RigidbodyType2D type_ = RigidbodyType2D::Dynamic;
    Vec2 velocity_;                // fast path and not-yet-made bodies
    float angularVelocity_ = 0.f;  // radians per second, as Box2D keeps it
    float gravityScale_ = 1.f;
    float mass_ = 0.f;  // 0: from density
    float drag_ = 0.f;
    float angularDrag_ = 0.05f;
    bool freezeRotation_ = false;
    bool simulated_ = true;
    bool fastTrigger_ = false;

    Vec2 pendingForce_;
    bool hasPendingForce_ = false;
    Vec2 pendingImpulse_;
    bool hasPendingImpulse_ = false;
    Vec2 moveTarget_;
    bool hasMoveTarget_ = false;
    b2Vec2 velocityBeforeMove_{0.f, 0.f};

    // Pose of the body in Box2D after the world's last sync, to tell what the step moved.
    b2Vec2 syncedPosition_{0.f, 0.f};
    float syncedAngle_ = 0.f;
    // Fast path state.
    b2Transform fastXf_;
    float fastAngle_ = 0.f;
};

}  // namespace engine
