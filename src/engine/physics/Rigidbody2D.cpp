#include "engine/physics/Rigidbody2D.h"

#include <box2d/b2_body.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

using physics_detail::FromB2;
using physics_detail::kDegToRad;
using physics_detail::kRadToDeg;
using physics_detail::ToB2;

Rigidbody2D::~Rigidbody2D() {
    if (created_ && physics_) physics_->DestroyRigidbody(this);
}

void Rigidbody2D::SetBodyType(RigidbodyType2D type) {
    if (type == type_) return;
    type_ = type;
    if (created_) physics_->BodyTypeChanged(this);
}

void Rigidbody2D::SetKinematic(bool kinematic) {
    SetBodyType(kinematic ? RigidbodyType2D::Kinematic : RigidbodyType2D::Dynamic);
}

Vec2 Rigidbody2D::velocity() const {
    return body_ ? FromB2(body_->GetLinearVelocity()) : velocity_;
}

void Rigidbody2D::SetVelocity(Vec2 velocity) {
    if (type_ == RigidbodyType2D::Static) velocity = {};
    velocity_ = velocity;
    if (body_) body_->SetLinearVelocity(ToB2(velocity));
}

float Rigidbody2D::angularVelocity() const {
    return (body_ ? body_->GetAngularVelocity() : angularVelocity_) * kRadToDeg;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
    if (type_ == RigidbodyType2D::Static) degreesPerSecond = 0.f;
    angularVelocity_ = degreesPerSecond * kDegToRad;
    if (body_) body_->SetAngularVelocity(angularVelocity_);
}

void Rigidbody2D::SetGravityScale(float scale) {
    gravityScale_ = scale;
    if (body_) body_->SetGravityScale(scale);
}

float Rigidbody2D::mass() const {
    if (mass_ > 0.f) return mass_;
    return body_ && type_ == RigidbodyType2D::Dynamic ? body_->GetMass() : 0.f;
}

void Rigidbody2D::SetMass(float mass) {
    mass_ = mass > 0.f ? mass : 0.f;
    if (created_) physics_->RefreshMass(this);
}

void Rigidbody2D::SetDrag(float drag) {
    drag_ = drag;
    if (body_) body_->SetLinearDamping(drag);
}

void Rigidbody2D::SetAngularDrag(float drag) {
    angularDrag_ = drag;
    if (body_) body_->SetAngularDamping(drag);
}

void Rigidbody2D::SetFreezeRotation(bool freeze) {
    freezeRotation_ = freeze;
    if (body_) {
        body_->SetFixedRotation(freeze);  // resets the mass data
        physics_->RefreshMass(this);
    }
}

void Rigidbody2D::SetSimulated(bool simulated) {
    if (simulated == simulated_) return;
    simulated_ = simulated;
    if (created_) physics_->UpdateActive(this);
}

void Rigidbody2D::SetFastTrigger(bool fast) {
    if (fast == fastTrigger_) return;
    fastTrigger_ = fast;
    if (created_) physics_->BodyTypeChanged(this);
}

void Rigidbody2D::AddForce(Vec2 force, ForceMode2D mode) {
    if (mode == ForceMode2D::Impulse) {
        if (body_ && active_) {
            body_->ApplyLinearImpulseToCenter(ToB2(force), true);
        } else {
            pendingImpulse_ += force;
            hasPendingImpulse_ = true;
        }
        return;
    }
    pendingForce_ += force;
    hasPendingForce_ = true;
}

void Rigidbody2D::MovePosition(Vec2 position) {
    moveTarget_ = position;
    hasMoveTarget_ = true;
}

Vec2 Rigidbody2D::position() const {
    if (body_) return FromB2(body_->GetPosition());
    if (fast_) return FromB2(fastXf_.p);
    return WorldPoseOf(transform()).position;
}

float Rigidbody2D::rotation() const {
    if (body_) return body_->GetAngle() * kRadToDeg;
    if (fast_) return fastAngle_ * kRadToDeg;
    return WorldPoseOf(transform()).rotation;
}

bool Rigidbody2D::IsAwake() const { return body_ ? body_->IsAwake() : active_; }

void Rigidbody2D::WakeUp() {
    if (body_) body_->SetAwake(true);
}

void Rigidbody2D::Sleep() {
    if (body_) body_->SetAwake(false);
}

void Rigidbody2D::Awake() {
    physics_ = &gameObject()->world().System<PhysicsWorld>();
    physics_->CreateRigidbody(this);
}

void Rigidbody2D::OnEnable() {
    live_ = true;
    physics_->UpdateActive(this);
}

void Rigidbody2D::OnDisable() {
    live_ = false;
    physics_->UpdateActive(this);
}

void Rigidbody2D::OnDestroy() {
    live_ = false;
    if (created_) physics_->DestroyRigidbody(this);
}

}  // namespace engine
