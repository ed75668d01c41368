#include "engine/physics/PhysicsWorld.h"

#include <box2d/box2d.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/util/Log.h"

namespace engine {

using physics_detail::FromB2;
using physics_detail::kDegToRad;
using physics_detail::ToB2;

namespace {

constexpr float kLongestRay = 1e4f;

Collider2D* ColliderOf(const b2Fixture* f) {
    return reinterpret_cast<Collider2D*>(const_cast<b2Fixture*>(f)->GetUserData().pointer);
}

b2BodyType Box2DType(RigidbodyType2D type) {
    switch (type) {
        case RigidbodyType2D::Dynamic:
            return b2_dynamicBody;
        case RigidbodyType2D::Kinematic:
            return b2_kinematicBody;
        case RigidbodyType2D::Static:
            return b2_staticBody;
    }
    return b2_dynamicBody;
}

// The pose of `t`, noting the change count it was read at: while the count stays, so does the
// pose, and the step need not read it again.
Pose2D ObservePose(const Transform& t, uint32_t& changes) {
    const Pose2D pose = WorldPoseOf(t);
    changes = t.changeCount();
    return pose;
}

bool InMask(int layer, int mask) {
    return layer >= 0 && layer < 32 && ((static_cast<unsigned>(mask) >> layer) & 1u) != 0;
}

class WakeQuery : public b2QueryCallback {
  public:
    bool ReportFixture(b2Fixture* fixture) override {
        b2Body* body = fixture->GetBody();
        if (body->GetType() == b2_dynamicBody) body->SetAwake(true);
        return true;
    }
};

class ClosestRay : public b2RayCastCallback {
  public:
    explicit ClosestRay(int mask) : _mask(mask) {}
    float ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal,
                        float fraction) override {
        Collider2D* c = ColliderOf(fixture);
        if (!c || !InMask(c->gameObject()->layer, _mask)) return -1.f;  // pass through
        hit = c;
        this->point = point;
        this->normal = normal;
        this->fraction = fraction;
        return fraction;
    }
    Collider2D* hit = nullptr;
    b2Vec2 point{0.f, 0.f};
    b2Vec2 normal{0.f, 0.f};
    float fraction = 1.f;

  private:
    int _mask;
};

}  // namespace

template <class List, class T>
void PhysicsWorld::RemoveFromSlots(List& list, T* item) {
    const auto slot = static_cast<size_t>(item->_slot);
    if (item->_slot < 0 || slot >= list.size() || list[slot] != item) return;
    list[slot] = list.back();
    list[slot]->_slot = item->_slot;
    list.pop_back();
    item->_slot = -1;
}

class PhysicsWorld::Listener : public b2ContactListener {
  public:
    explicit Listener(PhysicsWorld& owner) : _owner(owner) {}
    void BeginContact(b2Contact* contact) override { _owner.BeginContact(contact); }
    void EndContact(b2Contact* contact) override { _owner.EndContact(contact); }

  private:
    PhysicsWorld& _owner;
};

class PhysicsWorld::Filter : public b2ContactFilter {
  public:
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
        const Collider2D* ca = ColliderOf(a);
        const Collider2D* cb = ColliderOf(b);
        return ca && cb && Physics2D::LayersCollide(ca->_layer, cb->_layer);
    }
};

PhysicsWorld::PhysicsWorld(World& /*world*/)
    : _box2d(std::make_unique<b2World>(b2Vec2(0.f, -9.81f))),
      _listener(std::make_unique<Listener>(*this)),
      _filter(std::make_unique<Filter>()) {
    _box2d->SetContactListener(_listener.get());
    _box2d->SetContactFilter(_filter.get());
    b2BodyDef probe;
    probe.type = b2_staticBody;
    probe.enabled = false;
    _probeBody = _box2d->CreateBody(&probe);
    _layerMatrixVersion = Physics2D::layerMatrixVersion();
    _bodies.reserve(256);
    _staticColliders.reserve(64);
    _scratch.reserve(64);
    _reattach.reserve(16);
}

PhysicsWorld::~PhysicsWorld() {
    // Components normally leave first (objects die before systems); cut any that remain.
    auto cut = [](Rigidbody2D* rb) {
        for (Collider2D* c : rb->_colliders) {
            c->_fixture = nullptr;
            c->_attached = false;
            c->_physics = nullptr;
        }
        rb->_body = nullptr;
        rb->_created = false;
        rb->_physics = nullptr;
    };
    for (Rigidbody2D* rb : _bodies) cut(rb);
    for (Rigidbody2D* rb : _fast.bodies()) cut(rb);
    for (Collider2D* c : _staticColliders) {
        c->_fixture = nullptr;
        c->_staticBody = nullptr;
        c->_attached = false;
        c->_physics = nullptr;
    }
    _box2d->SetContactListener(nullptr);
}

Vec2 PhysicsWorld::gravity() const { return FromB2(_box2d->GetGravity()); }

void PhysicsWorld::SetGravity(Vec2 gravity) { _box2d->SetGravity(ToB2(gravity)); }

void PhysicsWorld::SetIterations(int velocityIterations, int positionIterations) {
    _velocityIterations = velocityIterations;
    _positionIterations = positionIterations;
}

// ---------------------------------------------------------------- the step

void PhysicsWorld::OnFixedStep(float dt) {
    if (dt <= 0.f) return;
    if (Physics2D::layerMatrixVersion() != _layerMatrixVersion) {
        _layerMatrixVersion = Physics2D::layerMatrixVersion();
        RefilterAll();
    }
    SyncFromTransforms(dt);
    if (_teleported) {
        RequestNewContacts();
        _teleported = false;
    }

    _stepping = true;
    _box2d->Step(dt, _velocityIterations, _positionIterations);
    _stepping = false;

    for (Rigidbody2D* rb : _bodies) {
        if (!rb->_hasMoveTarget) continue;
        rb->_hasMoveTarget = false;
        rb->_body->SetLinearVelocity(rb->_velocityBeforeMove);
    }
    WriteBackTransforms(dt);
    _events.Deliver();
}

void PhysicsWorld::SyncFromTransforms(float dt) {
    for (Rigidbody2D* rb : _bodies) {
        if (!rb->_active) continue;
        b2Body* body = rb->_body;
        const Transform& t = rb->transform();
        if (t.changeCount() != rb->_observedChanges) {
            const Pose2D pose = ObservePose(t, rb->_observedChanges);
            if (!(pose == rb->_observed)) {
                rb->_observed = pose;
                if (rb->_type == RigidbodyType2D::Static) {
                    MoveStaticBody(body, pose);
                } else {
                    body->SetTransform(ToB2(pose.position), pose.rotation * kDegToRad);
                    body->SetAwake(true);
                }
                _teleported = true;
            }
        }
        for (Collider2D* c : rb->_colliders) SyncCollider(c);
        if (rb->_hasPendingForce) {
            rb->_hasPendingForce = false;
            body->ApplyForceToCenter(ToB2(rb->_pendingForce), true);
            rb->_pendingForce = {};
        }
        if (rb->_hasPendingImpulse) {
            rb->_hasPendingImpulse = false;
            body->ApplyLinearImpulseToCenter(ToB2(rb->_pendingImpulse), true);
            rb->_pendingImpulse = {};
        }
        if (rb->_hasMoveTarget) {
            rb->_velocityBeforeMove = body->GetLinearVelocity();
            const b2Vec2 delta = ToB2(rb->_moveTarget) - body->GetPosition();
            body->SetLinearVelocity((1.f / dt) * delta);
        }
        rb->_syncedPosition = body->GetPosition();
        rb->_syncedAngle = body->GetAngle();
    }

    for (Collider2D* c : _staticColliders) {
        const Transform& t = c->transform();
        if (t.changeCount() != c->_observedChanges) {
            const Pose2D pose = ObservePose(t, c->_observedChanges);
            if (!(pose == c->_observed)) {
                c->_observed = pose;
                MoveStaticBody(c->_staticBody, pose);
                _teleported = true;
            }
        }
        SyncCollider(c);
    }

    if (_fastChildColliders == 0) ReattachMoved();
    if (_fastChildColliders == 0) {
        // Every fast collider is on its body's own object, where a new parent never gives it
        // another body: each fast body is brought up to date and tested in one pass.
        _fast.BeginDetect(_bodies);
        for (Rigidbody2D* rb : _fast.bodies()) {
            if (!rb->_active) continue;
            SyncFastBody(rb);
            _fast.DetectBody(rb, _events);
        }
        ReattachMoved();
        return;
    }
    for (Rigidbody2D* rb : _fast.bodies())
        if (rb->_active) SyncFastBody(rb);
    ReattachMoved();
    _fast.Detect(_bodies, _events);
}

void PhysicsWorld::SyncFastBody(Rigidbody2D* rb) {
    const Transform& t = rb->transform();
    if (t.changeCount() != rb->_observedChanges) {
        const Pose2D pose = ObservePose(t, rb->_observedChanges);
        if (!(pose == rb->_observed)) {
            rb->_observed = pose;
            rb->_observedPending = true;
        }
    }
    if (rb->_observedPending) {
        rb->_observedPending = false;
        rb->_fastAngle = rb->_observed.rotation * kDegToRad;
        rb->_fastXf.p = ToB2(rb->_observed.position);
        rb->SetFastRotation(rb->_fastAngle);
    }
    for (Collider2D* c : rb->_colliders) SyncCollider(c);
    // Kinematic: forces do nothing.
    if (rb->_hasPendingForce || rb->_hasPendingImpulse) {
        rb->_hasPendingForce = rb->_hasPendingImpulse = false;
        rb->_pendingForce = rb->_pendingImpulse = {};
    }
    rb->_syncedPosition = rb->_fastXf.p;
    rb->_syncedAngle = rb->_fastAngle;
}

void PhysicsWorld::ReattachMoved() {
    // Colliders moved under another parent may now belong to another body.
    for (size_t i = 0; i < _reattach.size(); ++i) {
        Collider2D* c = _reattach[i];
        if (!c->_attached) continue;
        if (FindRigidbodyFor(c) == c->_rigidbody) continue;
        DetachCollider(c);
        AttachCollider(c);
    }
    _reattach.clear();
}

void PhysicsWorld::SyncCollider(Collider2D* c) {
    const int layer = c->gameObject()->layer;
    if (layer != c->_layer) {
        c->_layer = layer;
        if (c->_fixture) {
            c->_fixture->Refilter();
            _teleported = true;
        }
    }
    // Its parent and placement change only with its transform (or one above it).
    const Transform& t = c->transform();
    if (t.changeCount() == c->_placementChanges) return;
    const Transform* parent = t.parent();
    if (parent != c->_parentSeen) {
        c->_parentSeen = parent;
        _reattach.push_back(c);
    }
    if (!(PlacementOf(c) == c->_placement))
        ReshapeCollider(c);
    else
        c->_placementChanges = t.changeCount();
}

void PhysicsWorld::WriteBackTransforms(float dt) {
    auto write = [](Rigidbody2D* rb, const b2Vec2& p, float angle) {
        if (p.x == rb->_syncedPosition.x && p.y == rb->_syncedPosition.y &&
            angle == rb->_syncedAngle)
            return;
        Transform& t = rb->transform();
        // Moving and turning its object leaves the placement of a collider on that same
        // object as it was (only scales make it): keep it up to date if it was.
        const uint32_t before = t.changeCount();
        t.SetPosition(FromB2(p));
        if (angle != rb->_syncedAngle) t.SetRotation(angle * physics_detail::kRadToDeg);
        rb->_observed = ObservePose(t, rb->_observedChanges);
        for (Collider2D* c : rb->_colliders)
            if (c->_placementChanges == before && c->gameObject() == rb->gameObject())
                c->_placementChanges = rb->_observedChanges;
    };
    for (Rigidbody2D* rb : _bodies) {
        if (!rb->_active || rb->_type == RigidbodyType2D::Static) continue;
        write(rb, rb->_body->GetPosition(), rb->_body->GetAngle());
    }
    _events.PushPairStays();
    // One pass over the fast bodies, which are many: each moves, is written back and tells
    // its stays (after the stays of the pairs, as before).
    for (Rigidbody2D* rb : _fast.bodies()) {
        if (!rb->_active) continue;
        FastTriggerPath::Integrate(rb, dt);
        write(rb, rb->_fastXf.p, rb->_fastAngle);
        FastTriggerPath::PushStays(rb, _events);
    }
}

void PhysicsWorld::RefilterAll() {
    for (b2Body* b = _box2d->GetBodyList(); b; b = b->GetNext())
        for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) f->Refilter();
    _teleported = true;
}

void PhysicsWorld::RequestNewContacts() {
    // Box2D looks for the pairs of proxies moved between steps only at the end of the next
    // step, which would tell contacts of teleported bodies a step late. Making a fixture
    // (here on a disabled body, so it touches nothing) makes it look at the step's start.
    b2CircleShape probe;
    probe.m_radius = 0.01f;
    b2Fixture* f = _probeBody->CreateFixture(&probe, 0.f);
    _probeBody->DestroyFixture(f);
}

void PhysicsWorld::MoveStaticBody(b2Body* body, const Pose2D& pose) {
    body->SetTransform(ToB2(pose.position), pose.rotation * kDegToRad);
    WakeBodiesTouching(body);
}

void PhysicsWorld::WakeBodiesTouching(b2Body* body) {
    // A static shape moved into a sleeping body would otherwise go unnoticed: contacts are
    // only updated while one of their bodies is awake.
    WakeQuery wake;
    if (!body->IsEnabled()) return;
    for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext())
        _box2d->QueryAABB(&wake, f->GetAABB(0));
    for (b2ContactEdge* e = body->GetContactList(); e; e = e->next)
        if (e->other->GetType() == b2_dynamicBody) e->other->SetAwake(true);
}

// ---------------------------------------------------------------- contacts

void PhysicsWorld::BeginContact(b2Contact* contact) {
    b2Fixture* fa = contact->GetFixtureA();
    b2Fixture* fb = contact->GetFixtureB();
    Collider2D* a = ColliderOf(fa);
    Collider2D* b = ColliderOf(fb);
    if (!a || !b) return;
    if (fa->IsSensor() || fb->IsSensor()) {
        _events.BeginTriggerPair(a, b);
        return;
    }
    ContactEvents::Geometry g;
    b2WorldManifold wm;
    contact->GetWorldManifold(&wm);
    g.pointCount = contact->GetManifold()->pointCount;
    for (int i = 0; i < g.pointCount && i < 2; ++i) g.points[i] = FromB2(wm.points[i]);
    g.normal = FromB2(wm.normal);
    const b2Vec2 at = wm.points[0];
    g.relativeVelocity = FromB2(fb->GetBody()->GetLinearVelocityFromWorldPoint(at) -
                                fa->GetBody()->GetLinearVelocityFromWorldPoint(at));
    _events.PushCollision(a, b, g);
}

void PhysicsWorld::EndContact(b2Contact* contact) {
    Collider2D* a = ColliderOf(contact->GetFixtureA());
    Collider2D* b = ColliderOf(contact->GetFixtureB());
    if (a && b) _events.EndTriggerPair(a, b);
}

// ---------------------------------------------------------------- bodies

void PhysicsWorld::CreateRigidbody(Rigidbody2D* rb) {
    if (rb->_created) return;
    rb->_created = true;
    rb->_dead = false;
    MakeRepresentation(rb);
    AdoptColliders(rb);
}

void PhysicsWorld::MakeRepresentation(Rigidbody2D* rb) {
    const Pose2D pose = ObservePose(rb->transform(), rb->_observedChanges);
    rb->_observed = pose;
    rb->_observedPending = false;
    const float angle = pose.rotation * kDegToRad;
    if (rb->WantsFastPath()) {
        rb->_fast = true;
        rb->_fastAngle = angle;
        rb->_fastXf.p = ToB2(pose.position);
        rb->SetFastRotation(angle);
        rb->_syncedPosition = rb->_fastXf.p;
        rb->_syncedAngle = angle;
        _fast.Add(rb);
        return;
    }
    b2BodyDef def;
    def.type = Box2DType(rb->_type);
    def.position = ToB2(pose.position);
    def.angle = angle;
    if (rb->_type != RigidbodyType2D::Static) {
        def.linearVelocity = ToB2(rb->_velocity);
        def.angularVelocity = rb->_angularVelocity;
    }
    def.linearDamping = rb->_drag;
    def.angularDamping = rb->_angularDrag;
    def.gravityScale = rb->_gravityScale;
    def.fixedRotation = rb->_freezeRotation;
    def.enabled = false;
    def.userData.pointer = reinterpret_cast<uintptr_t>(rb);
    rb->_body = _box2d->CreateBody(&def);
    rb->_syncedPosition = rb->_body->GetPosition();
    rb->_syncedAngle = rb->_body->GetAngle();
    rb->_slot = static_cast<int32_t>(_bodies.size());
    _bodies.push_back(rb);
    RefreshMass(rb);
}

void PhysicsWorld::DropRepresentation(Rigidbody2D* rb) {
    if (rb->_fast) {
        _fast.Remove(rb);
        rb->_fast = false;
    } else if (rb->_body) {
        rb->_velocity = FromB2(rb->_body->GetLinearVelocity());
        rb->_angularVelocity = rb->_body->GetAngularVelocity();
        RemoveFromSlots(_bodies, rb);
        _box2d->DestroyBody(rb->_body);
        rb->_body = nullptr;
    }
    rb->_active = false;
}

void PhysicsWorld::DestroyRigidbody(Rigidbody2D* rb) {
    if (!rb->_created) return;
    if (_stepping) Log::Error("physics: body destroyed during the step");
    rb->_dead = true;
    SetActive(rb, false);
    // Its colliders fall back to a body further up, or become static.
    std::vector<Collider2D*> orphans;
    orphans.swap(_scratch);
    orphans.assign(rb->_colliders.begin(), rb->_colliders.end());
    for (Collider2D* c : orphans) DetachCollider(c);
    DropRepresentation(rb);
    rb->_created = false;
    for (Collider2D* c : orphans)
        if (c->_live && !c->gameObject()->destroying()) AttachCollider(c);
    orphans.clear();
    orphans.swap(_scratch);
}

void PhysicsWorld::UpdateActive(Rigidbody2D* rb) {
    SetActive(rb, rb->_created && !rb->_dead && rb->_live && rb->_simulated);
}

void PhysicsWorld::SetActive(Rigidbody2D* rb, bool active) {
    if (rb->_active == active) return;
    rb->_active = active;
    if (active) {
        // Follow the transform: a pooled object comes back wherever it was put.
        const Pose2D pose = ObservePose(rb->transform(), rb->_observedChanges);
        rb->_observed = pose;
        rb->_observedPending = false;
        const float angle = pose.rotation * kDegToRad;
        if (rb->_fast) {
            rb->_fastAngle = angle;
            rb->_fastXf.p = ToB2(pose.position);
            rb->SetFastRotation(angle);
            rb->_syncedPosition = rb->_fastXf.p;
            rb->_syncedAngle = angle;
        } else {
            rb->_body->SetTransform(ToB2(pose.position), angle);
            rb->_body->SetEnabled(true);
            if (rb->_type != RigidbodyType2D::Static) rb->_body->SetAwake(true);
            rb->_syncedPosition = rb->_body->GetPosition();
            rb->_syncedAngle = rb->_body->GetAngle();
            if (rb->_hasPendingImpulse) {
                rb->_hasPendingImpulse = false;
                rb->_body->ApplyLinearImpulseToCenter(ToB2(rb->_pendingImpulse), true);
                rb->_pendingImpulse = {};
            }
        }
        return;
    }
    if (rb->_fast) {
        for (Collider2D* c : rb->_colliders) _fast.EndContactsOf(c, _events);
    } else {
        ForgetBox2DColliders(rb);
        rb->_body->SetEnabled(false);  // ends its contacts
    }
}

void PhysicsWorld::BodyTypeChanged(Rigidbody2D* rb) {
    if (rb->WantsFastPath() == rb->_fast) {
        if (rb->_fast) return;
        ForgetBox2DColliders(rb);
        rb->_body->SetType(Box2DType(rb->_type));  // ends its contacts and finds them anew
        if (rb->_type == RigidbodyType2D::Static) {
            rb->_velocity = {};
            rb->_angularVelocity = 0.f;
        }
        RefreshMass(rb);
        _teleported = true;
        return;
    }
    // Moving between Box2D and the fast path: take the shapes out and put them back.
    std::vector<Collider2D*> moving;
    moving.swap(_scratch);
    moving.assign(rb->_colliders.begin(), rb->_colliders.end());
    SetActive(rb, false);
    for (Collider2D* c : moving) DetachCollider(c);
    DropRepresentation(rb);
    MakeRepresentation(rb);
    for (Collider2D* c : moving) AttachCollider(c);
    moving.clear();
    moving.swap(_scratch);
    UpdateActive(rb);
}

void PhysicsWorld::RefreshMass(Rigidbody2D* rb) {
    if (!rb || !rb->_body || rb->_type != RigidbodyType2D::Dynamic) return;
    b2Body* body = rb->_body;
    body->ResetMassData();
    b2MassData md;
    body->GetMassData(&md);
    if (rb->_mass > 0.f) {
        md.I = md.mass > 0.f ? md.I * (rb->_mass / md.mass) : 0.f;
        md.mass = rb->_mass;
        body->SetMassData(&md);
    } else if (md.mass <= 0.f) {
        // No dense shape yet: a unit mass rather than an immovable body.
        md.mass = 1.f;
        md.I = 0.f;
        body->SetMassData(&md);
    }
}

void PhysicsWorld::ForgetBox2DColliders(Rigidbody2D* rb) {
    if (_fast.bodies().empty()) return;
    for (Collider2D* c : rb->_colliders)
        if (c->_fixture) _fast.ForgetOther(c, _events);
}

// ---------------------------------------------------------------- colliders

Rigidbody2D* PhysicsWorld::FindRigidbodyFor(const Collider2D* c) const {
    for (const GameObject* go = c->gameObject(); go; go = go->parent()) {
        for (const auto& comp : go->components())
            if (auto* rb = dynamic_cast<Rigidbody2D*>(comp.get()); rb && !rb->_dead) return rb;
    }
    return nullptr;
}

void PhysicsWorld::AdoptColliders(Rigidbody2D* rb) {
    // Colliders that woke before this body (added earlier, or already static) move onto it.
    _scratch.clear();
    rb->gameObject()->GetComponentsInChildren<Collider2D>(_scratch);
    for (size_t i = 0; i < _scratch.size(); ++i) {
        Collider2D* c = _scratch[i];
        if (!c->_live || c->_rigidbody == rb || FindRigidbodyFor(c) != rb) continue;
        DetachCollider(c);
        AttachCollider(c);
    }
    _scratch.clear();
}

ShapePlacement PhysicsWorld::PlacementOf(const Collider2D* c) const {
    ShapePlacement p;
    p.scale = c->transform().lossyScale();
    const Rigidbody2D* rb = c->_rigidbody;
    if (rb && rb->gameObject() != c->gameObject()) {
        const Pose2D cp = WorldPoseOf(c->transform());
        const Pose2D bp = WorldPoseOf(rb->transform());
        const Vec2 d = cp.position - bp.position;
        p.position = bp.rotation != 0.f ? d.Rotated(-bp.rotation) : d;
        p.rotation = cp.rotation - bp.rotation;
    }
    return p;
}

void PhysicsWorld::CreateFixture(Collider2D* c, b2Body* body) {
    b2FixtureDef def;
    def.shape = &c->shape();
    def.density = c->_density;
    def.friction = c->_material.friction;
    def.restitution = c->_material.bounciness;
    def.restitutionThreshold = c->_bounceThreshold;
    def.isSensor = c->_trigger;
    def.userData.pointer = reinterpret_cast<uintptr_t>(c);
    c->_fixture = body->CreateFixture(&def);
}

void PhysicsWorld::AttachCollider(Collider2D* c) {
    if (c->_attached) return;
    if (_stepping) Log::Error("physics: collider enabled during the step");
    Rigidbody2D* rb = FindRigidbodyFor(c);
    if (rb && !rb->_created) return;  // the body adopts it when it is made
    c->_layer = c->gameObject()->layer;
    c->_parentSeen = c->transform().parent();
    c->_rigidbody = rb;
    if (rb) {
        c->_slot = static_cast<int32_t>(rb->_colliders.size());
        rb->_colliders.push_back(c);
        c->_placement = PlacementOf(c);
        c->_placementChanges = c->transform().changeCount();
        c->PlaceShape(c->_placement);
        FastTriggerPath::NoteShape(c);
        if (rb->_fast) {
            c->_fast = true;
            if (c->gameObject() != rb->gameObject()) ++_fastChildColliders;
            c->_fastContacts.clear();
            if (c->_fastContacts.capacity() < 4) c->_fastContacts.reserve(4);
        } else {
            CreateFixture(c, rb->_body);
            RefreshMass(rb);
        }
    } else {
        const Pose2D pose = ObservePose(c->transform(), c->_observedChanges);
        c->_observed = pose;
        b2BodyDef def;
        def.type = b2_staticBody;
        def.position = ToB2(pose.position);
        def.angle = pose.rotation * kDegToRad;
        c->_staticBody = _box2d->CreateBody(&def);
        c->_placement = PlacementOf(c);
        c->_placementChanges = c->transform().changeCount();
        c->PlaceShape(c->_placement);
        FastTriggerPath::NoteShape(c);
        CreateFixture(c, c->_staticBody);
        c->_slot = static_cast<int32_t>(_staticColliders.size());
        _staticColliders.push_back(c);
        WakeBodiesTouching(c->_staticBody);
    }
    c->_attached = true;
}

void PhysicsWorld::DetachCollider(Collider2D* c) {
    if (!c->_attached) return;
    if (_stepping) Log::Error("physics: collider disabled during the step");
    if (c->_fast) {
        _fast.EndContactsOf(c, _events);
        c->_fast = false;
        if (c->_rigidbody && c->gameObject() != c->_rigidbody->gameObject()) --_fastChildColliders;
    } else {
        if (!_fast.bodies().empty()) _fast.ForgetOther(c, _events);
        b2Body* body = c->_fixture->GetBody();
        body->DestroyFixture(c->_fixture);  // ends its contacts
        c->_fixture = nullptr;
        if (c->_staticBody) {
            _box2d->DestroyBody(c->_staticBody);
            c->_staticBody = nullptr;
            RemoveFromSlots(_staticColliders, c);
        } else {
            RefreshMass(c->_rigidbody);
        }
    }
    if (Rigidbody2D* rb = c->_rigidbody) RemoveFromSlots(rb->_colliders, c);
    c->_rigidbody = nullptr;
    c->_slot = -1;
    c->_attached = false;
}

void PhysicsWorld::ReshapeCollider(Collider2D* c) {
    if (!c->_attached) return;
    c->_placement = PlacementOf(c);
    c->_placementChanges = c->transform().changeCount();
    c->PlaceShape(c->_placement);
    FastTriggerPath::NoteShape(c);
    if (!c->_fixture) return;  // fast path: the shape is used as it is
    // Reshape in place, so that the contacts of the fixture live on (a collider that grows
    // or pulses is not told it left and touched again).
    c->CopyShapeInto(*c->_fixture->GetShape());
    b2Body* body = c->_fixture->GetBody();
    body->SetTransform(body->GetPosition(), body->GetAngle());  // refreshes its proxies
    _teleported = true;
    if (body->GetType() == b2_staticBody) {
        WakeBodiesTouching(body);
    } else {
        body->SetAwake(true);
        RefreshMass(c->_rigidbody);
    }
}

// ---------------------------------------------------------------- queries

RaycastHit2D PhysicsWorld::Raycast(Vec2 origin, Vec2 direction, float distance,
                                   int layerMask) const {
    RaycastHit2D hit;
    const float len = direction.Length();
    if (!(len > 0.f) || !(distance > 0.f)) return hit;
    if (!std::isfinite(distance) || distance > kLongestRay) distance = kLongestRay;
    const Vec2 dir = direction / len;
    const b2Vec2 p1 = ToB2(origin);
    const b2Vec2 p2 = ToB2(origin + dir * distance);

    ClosestRay ray(layerMask);
    _box2d->RayCast(&ray, p1, p2);
    float best = 1.f;
    if (ray.hit) {
        hit.collider = ray.hit;
        hit.rigidbody = ray.hit->attachedRigidbody();
        hit.normal = FromB2(ray.normal);
        best = ray.fraction;
    }
    b2RayCastInput input;
    input.p1 = p1;
    input.p2 = p2;
    input.maxFraction = 1.f;
    _fast.Raycast(input, layerMask, hit, best);
    if (!hit.collider) return hit;
    hit.fraction = best;
    hit.distance = best * distance;
    hit.point = origin + dir * hit.distance;
    return hit;
}

PhysicsWorld::Stats PhysicsWorld::stats() const {
    Stats s;
    s.box2dBodies = static_cast<int>(_bodies.size());
    s.fastBodies = static_cast<int>(_fast.bodies().size());
    s.staticColliders = static_cast<int>(_staticColliders.size());
    s.triggerPairs = static_cast<int>(_events.triggerPairCount() + _fast.contactCount());
    s.pendingEvents = static_cast<int>(_events.pending());
    return s;
}

}  // namespace engine
