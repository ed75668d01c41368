/*
 * Keeps the settings shared by the 2D colliders and forwards changes to the fixture or to the
 * PhysicsWorld. Values are stored before any forwarding, so they can be set while no fixture
 * exists. Awake has to come before OnEnable and OnDisable, which use the world pointer it fetches
 * without a check.
 */
#include "engine/physics/Collider2D.h"

#include <box2d/b2_fixture.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

Collider2D::~Collider2D() {
    // A collider destroyed before Awake has no world to leave, and one already detached must not
    // leave twice.
    if (_attached && _physics) _physics->DetachCollider(this);
}

void Collider2D::SetTrigger(bool trigger) {
    _trigger = trigger;
    if (_fixture) _fixture->SetSensor(trigger);
}

void Collider2D::SetOffset(Vec2 offset) {
    _offset = offset;
    GeometryChanged();
}

void Collider2D::SetDensity(float density) {
    _density = density < 0.f ? 0.f : density;
    if (_fixture) {
        _fixture->SetDensity(_density);
        // Box2D does not update a body's mass when a fixture's density changes, so it has to be
        // asked for.
        _physics->RefreshMass(_rigidbody);
    }
}

void Collider2D::SetFriction(float friction) {
    _material.friction = friction;
    if (_fixture) _fixture->SetFriction(friction);
}

void Collider2D::SetBounciness(float bounciness) {
    _material.bounciness = bounciness;
    if (_fixture) _fixture->SetRestitution(bounciness);
}

void Collider2D::SetBounceThreshold(float threshold) {
    _bounceThreshold = threshold < 0.f ? 0.f : threshold;
    if (_fixture) _fixture->SetRestitutionThreshold(_bounceThreshold);
}

void Collider2D::SetMaterial(const PhysicsMaterial2D& material) {
    SetFriction(material.friction);
    SetBounciness(material.bounciness);
}

void Collider2D::Awake() {
    _physics = &gameObject()->world().System<PhysicsWorld>();
    _self = this;
}

void Collider2D::OnEnable() {
    _live = true;
    _physics->AttachCollider(this);
}

void Collider2D::OnDisable() {
    _live = false;
    _physics->DetachCollider(this);
}

void Collider2D::OnDestroy() {
    _live = false;
    if (_attached) _physics->DetachCollider(this);
}

void Collider2D::GeometryChanged() {
    if (_attached) _physics->ReshapeCollider(this);
}

Vec2 Collider2D::PlacedCenter(const ShapePlacement& placement) const {
    // Scale applies before rotation: offset (1, 0) with scale (2, 1) and a 90 degree turn lands at
    // about (0, 2) from the position.
    Vec2 o{_offset.x * placement.scale.x, _offset.y * placement.scale.y};
    if (placement.rotation != 0.f) o = o.Rotated(placement.rotation);
    return placement.position + o;
}

}  // namespace engine
