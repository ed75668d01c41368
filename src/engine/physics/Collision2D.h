#pragma once
#include "engine/physics/PhysicsTypes.h"

namespace engine {

struct ContactPoint2D {
    Vec2 point;
    // Points from the other collider toward the receiving one (a ball resting on a floor
    // is told (0, 1)).
    Vec2 normal;
};

// What a behaviour is told when its collider starts touching a solid collider. Seen from
// the receiver: `collider` is the other collider, `otherCollider` the receiver's own.
struct Collision2D {
    Collider2D* collider = nullptr;
    Collider2D* otherCollider = nullptr;
    GameObject* gameObject = nullptr;  // the other collider's object
    Rigidbody2D* rigidbody = nullptr;  // the other collider's body, if any
    Rigidbody2D* otherRigidbody = nullptr;
    // The other body's velocity minus the receiver's, at the first contact point, when the
    // contact began (before the step resolved it).
    Vec2 relativeVelocity;
    int contactCount = 0;
    ContactPoint2D contacts[2];

    const ContactPoint2D& GetContact(int i) const { return contacts[i]; }
};

// The closest hit of a ray cast; reads false when nothing was hit.
struct RaycastHit2D {
    Collider2D* collider = nullptr;
    Rigidbody2D* rigidbody = nullptr;
    Vec2 point;
    Vec2 normal;
    float distance = 0.f;
    float fraction = 0.f;
    explicit operator bool() const { return collider != nullptr; }
};

}  // namespace engine
