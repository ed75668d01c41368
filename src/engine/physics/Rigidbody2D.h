#pragma once
#include <box2d/b2_math.h>

#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/FloatBits.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/WorldPose.h"
#include "engine/util/InlineVector.h"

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

    RigidbodyType2D bodyType() const { return _type; }
    void SetBodyType(RigidbodyType2D type);
    bool isKinematic() const { return _type == RigidbodyType2D::Kinematic; }
    void SetKinematic(bool kinematic);

    Vec2 velocity() const;
    void SetVelocity(Vec2 velocity);
    // Degrees per second, counter-clockwise.
    float angularVelocity() const;
    void SetAngularVelocity(float degreesPerSecond);
    float gravityScale() const { return _gravityScale; }
    void SetGravityScale(float scale);
    // Until set, a dynamic body's mass comes from its colliders' density and area.
    float mass() const;
    void SetMass(float mass);
    float drag() const { return _drag; }
    void SetDrag(float drag);
    float angularDrag() const { return _angularDrag; }
    void SetAngularDrag(float drag);
    bool freezeRotation() const { return _freezeRotation; }
    void SetFreezeRotation(bool freeze);
    // A body that is not simulated takes no part in the step and touches nothing.
    bool simulated() const { return _simulated; }
    void SetSimulated(bool simulated);

    // A kinematic body whose colliders are all triggers and that only needs to be told what
    // it overlaps (bullets) can skip Box2D: it moves by its velocity and its
    // shapes are tested against the dynamic bodies directly, with the same enter, stay and
    // exit events. While set, the body's colliders act as triggers. Only honoured for
    // kinematic bodies; switching it on a live body ends and restarts its contacts.
    bool fastTrigger() const { return _fastTrigger; }
    void SetFastTrigger(bool fast);

    // Force mode applies F for the next physics step only (velocity change F * dt / m);
    // impulse mode changes the velocity by F / m at once. Only dynamic bodies respond.
    void AddForce(Vec2 force, ForceMode2D mode = ForceMode2D::Force);
    // Moves the body to `position` during the next step (kinematic motion).
    void MovePosition(Vec2 position);
    // Moves the object to the world position `world` as Transform::SetPosition does, and takes
    // the reading the next step would make of it at once, while the object is at hand: the
    // step then reads the transform again only if something else changed it. The body itself
    // still moves at the step, as it would have. For fast bodies that code moves every step.
    void MoveObject(Vec2 world);

    Vec2 position() const;
    float rotation() const;  // degrees
    bool IsAwake() const;
    bool IsSleeping() const { return !IsAwake(); }
    void WakeUp();
    void Sleep();

    // A body usually has one or two shapes: held inline, so making a ball or coin allocates
    // no list for them.
    using Colliders = InlineVector<Collider2D*, 2>;
    const Colliders& attachedColliders() const { return _colliders; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    friend class PhysicsWorld;
    friend class FastTriggerPath;

    bool WantsFastPath() const { return _fastTrigger && _type == RigidbodyType2D::Kinematic; }

    PhysicsWorld* _physics = nullptr;
    b2Body* _body = nullptr;  // null on the fast path
    bool _created = false;
    bool _dead = false;    // destroyed: colliders look further up for a body
    bool _live = false;    // between OnEnable and OnDisable
    bool _active = false;  // takes part in the step (live and simulated)
    bool _fast = false;
    int32_t _slot = -1;
    Colliders _colliders;
    Pose2D _observed;               // transform pose as last read or written by the world
    uint32_t _observedChanges = 0;  // the transform's change count at that reading
    bool _observedPending = false;  // fast path: read by MoveObject, not yet given to the body

    RigidbodyType2D _type = RigidbodyType2D::Dynamic;
    Vec2 _velocity;                // fast path and not-yet-made bodies
    float _angularVelocity = 0.f;  // radians per second, as Box2D keeps it
    float _gravityScale = 1.f;
    float _mass = 0.f;  // 0: from density
    float _drag = 0.f;
    float _angularDrag = 0.05f;
    bool _freezeRotation = false;
    bool _simulated = true;
    bool _fastTrigger = false;

    Vec2 _pendingForce;
    bool _hasPendingForce = false;
    Vec2 _pendingImpulse;
    bool _hasPendingImpulse = false;
    Vec2 _moveTarget;
    bool _hasMoveTarget = false;
    b2Vec2 _velocityBeforeMove{0.f, 0.f};

    // Pose of the body in Box2D after the world's last sync, to tell what the step moved.
    b2Vec2 _syncedPosition{0.f, 0.f};
    float _syncedAngle = 0.f;
    // Fast path state.
    b2Transform _fastXf;
    float _fastAngle = 0.f;
    // The angle _fastXf.q was made from: bodies that only slide keep their sine and cosine.
    float _fastRotationAngle = 0.f;
    bool _fastRotationSet = false;
    void SetFastRotation(float angle) {
        if (_fastRotationSet && SameBits(angle, _fastRotationAngle)) return;
        _fastXf.q.Set(angle);
        _fastRotationAngle = angle;
        _fastRotationSet = true;
    }
};

}  // namespace engine
