#include "engine/physics/Rigidbody2D.h"

#include <box2d/b2_body.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

using physics_detail::FromB2;
using physics_detail::kDegToRad;
using physics_detail::kRadToDeg;
using physics_detail::ToB2;

Rigidbody2D::~Rigidbody2D() {
    if (_created && _physics) _physics->DestroyRigidbody(this);
}

void Rigidbody2D::SetBodyType(RigidbodyType2D type) {
    if (type == _type) return;
    _type = type;
    if (_created) _physics->BodyTypeChanged(this);
}

void Rigidbody2D::SetKinematic(bool kinematic) {
    SetBodyType(kinematic ? RigidbodyType2D::Kinematic : RigidbodyType2D::Dynamic);
}

Vec2 Rigidbody2D::velocity() const {
    return _body ? FromB2(_body->GetLinearVelocity()) : _velocity;
}

void Rigidbody2D::SetVelocity(Vec2 velocity) {
    if (_type == RigidbodyType2D::Static) velocity = {};
    _velocity = velocity;
    if (_body) _body->SetLinearVelocity(ToB2(velocity));
}

float Rigidbody2D::angularVelocity() const {
    return (_body ? _body->GetAngularVelocity() : _angularVelocity) * kRadToDeg;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
    if (_type == RigidbodyType2D::Static) degreesPerSecond = 0.f;
    _angularVelocity = degreesPerSecond * kDegToRad;
    if (_body) _body->SetAngularVelocity(_angularVelocity);
}

void Rigidbody2D::SetGravityScale(float scale) {
    _gravityScale = scale;
    if (_body) _body->SetGravityScale(scale);
}

float Rigidbody2D::mass() const {
    if (_mass > 0.f) return _mass;
    return _body && _type == RigidbodyType2D::Dynamic ? _body->GetMass() : 0.f;
}

void Rigidbody2D::SetMass(float mass) {
    _mass = mass > 0.f ? mass : 0.f;
    if (_created) _physics->RefreshMass(this);
}

void Rigidbody2D::SetDrag(float drag) {
    _drag = drag;
    if (_body) _body->SetLinearDamping(drag);
}

void Rigidbody2D::SetAngularDrag(float drag) {
    _angularDrag = drag;
    if (_body) _body->SetAngularDamping(drag);
}

void Rigidbody2D::SetFreezeRotation(bool freeze) {
    _freezeRotation = freeze;
    if (_body) {
        _body->SetFixedRotation(freeze);  // resets the mass data
        _physics->RefreshMass(this);
    }
}

void Rigidbody2D::SetSimulated(bool simulated) {
    if (simulated == _simulated) return;
    _simulated = simulated;
    if (_created) _physics->UpdateActive(this);
}

void Rigidbody2D::SetFastTrigger(bool fast) {
    if (fast == _fastTrigger) return;
    _fastTrigger = fast;
    if (_created) _physics->BodyTypeChanged(this);
}

void Rigidbody2D::AddForce(Vec2 force, ForceMode2D mode) {
    if (mode == ForceMode2D::Impulse) {
        if (_body && _active) {
            _body->ApplyLinearImpulseToCenter(ToB2(force), true);
        } else {
            _pendingImpulse += force;
            _hasPendingImpulse = true;
        }
        return;
    }
    _pendingForce += force;
    _hasPendingForce = true;
}

void Rigidbody2D::MovePosition(Vec2 position) {
    _moveTarget = position;
    _hasMoveTarget = true;
}

void Rigidbody2D::MoveObject(Vec2 world) {
    Transform& t = transform();
    const uint32_t before = t.changeCount();
    t.SetPosition(world);
    // Only a fast body in the step, unchanged since the step last read it, is read here; the
    // step reads any other as ever.
    if (!_fast || !_active || _observedChanges != before || t.changeCount() == before) return;
    const Pose2D pose = WorldPoseOf(t);
    _observedChanges = t.changeCount();
    if (!(pose == _observed)) {
        _observed = pose;
        _observedPending = true;
    }
    // Moving its object leaves a collider on that same object placed as it was.
    for (Collider2D* c : _colliders)
        if (c->_placementChanges == before && c->gameObject() == gameObject())
            c->_placementChanges = _observedChanges;
}

Vec2 Rigidbody2D::position() const {
    if (_body) return FromB2(_body->GetPosition());
    if (_fast) return FromB2(_fastXf.p);
    return WorldPoseOf(transform()).position;
}

float Rigidbody2D::rotation() const {
    if (_body) return _body->GetAngle() * kRadToDeg;
    if (_fast) return _fastAngle * kRadToDeg;
    return WorldPoseOf(transform()).rotation;
}

bool Rigidbody2D::IsAwake() const { return _body ? _body->IsAwake() : _active; }

void Rigidbody2D::WakeUp() {
    if (_body) _body->SetAwake(true);
}

void Rigidbody2D::Sleep() {
    if (_body) _body->SetAwake(false);
}

void Rigidbody2D::Awake() {
    _physics = &gameObject()->world().System<PhysicsWorld>();
    _physics->CreateRigidbody(this);
}

void Rigidbody2D::OnEnable() {
    _live = true;
    _physics->UpdateActive(this);
}

void Rigidbody2D::OnDisable() {
    _live = false;
    _physics->UpdateActive(this);
}

void Rigidbody2D::OnDestroy() {
    _live = false;
    if (_created) _physics->DestroyRigidbody(this);
}

}  // namespace engine
