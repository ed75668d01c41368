#include "engine/physics/Collider2D.h"

#include <box2d/b2_fixture.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

Collider2D::~Collider2D() {
    if (attached_ && physics_) physics_->DetachCollider(this);
}

void Collider2D::SetTrigger(bool trigger) {
    trigger_ = trigger;
    if (fixture_) fixture_->SetSensor(trigger);
}

void Collider2D::SetOffset(Vec2 offset) {
    offset_ = offset;
    GeometryChanged();
}

void Collider2D::SetDensity(float density) {
    density_ = density < 0.f ? 0.f : density;
    if (fixture_) {
        fixture_->SetDensity(density_);
        physics_->RefreshMass(rigidbody_);
    }
}

void Collider2D::SetFriction(float friction) {
    material_.friction = friction;
    if (fixture_) fixture_->SetFriction(friction);
}

void Collider2D::SetBounciness(float bounciness) {
    material_.bounciness = bounciness;
    if (fixture_) fixture_->SetRestitution(bounciness);
}

void Collider2D::SetBounceThreshold(float threshold) {
    bounceThreshold_ = threshold < 0.f ? 0.f : threshold;
    if (fixture_) fixture_->SetRestitutionThreshold(bounceThreshold_);
}

void Collider2D::SetMaterial(const PhysicsMaterial2D& material) {
    SetFriction(material.friction);
    SetBounciness(material.bounciness);
}

void Collider2D::Awake() {
    physics_ = &gameObject()->world().System<PhysicsWorld>();
    self_ = this;
}

void Collider2D::OnEnable() {
    live_ = true;
    physics_->AttachCollider(this);
}

void Collider2D::OnDisable() {
    live_ = false;
    physics_->DetachCollider(this);
}

void Collider2D::OnDestroy() {
    live_ = false;
    if (attached_) physics_->DetachCollider(this);
}

void Collider2D::GeometryChanged() {
    if (attached_) physics_->ReshapeCollider(this);
}

Vec2 Collider2D::PlacedCenter(const ShapePlacement& placement) const {
    Vec2 o{offset_.x * placement.scale.x, offset_.y * placement.scale.y};
    if (placement.rotation != 0.f) o = o.Rotated(placement.rotation);
    return placement.position + o;
}

}  // namespace engine
