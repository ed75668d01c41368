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
    explicit ClosestRay(int mask) : mask_(mask) {}
    float ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal,
                        float fraction) override {
        Collider2D* c = ColliderOf(fixture);
        if (!c || !InMask(c->gameObject()->layer, mask_)) return -1.f;  // pass through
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
    int mask_;
};

}  // namespace

template <class T>
void PhysicsWorld::RemoveFromSlots(std::vector<T*>& list, T* item) {
    const auto slot = static_cast<size_t>(item->slot_);
    if (item->slot_ < 0 || slot >= list.size() || list[slot] != item) return;
    list[slot] = list.back();
    list[slot]->slot_ = item->slot_;
    list.pop_back();
    item->slot_ = -1;
}

class PhysicsWorld::Listener : public b2ContactListener {
  public:
    explicit Listener(PhysicsWorld& owner) : owner_(owner) {}
    void BeginContact(b2Contact* contact) override { owner_.BeginContact(contact); }
    void EndContact(b2Contact* contact) override { owner_.EndContact(contact); }

  private:
    PhysicsWorld& owner_;
};

class PhysicsWorld::Filter : public b2ContactFilter {
  public:
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
        const Collider2D* ca = ColliderOf(a);
        const Collider2D* cb = ColliderOf(b);
        return ca && cb && Physics2D::LayersCollide(ca->layer_, cb->layer_);
    }
};

PhysicsWorld::PhysicsWorld(World& /*world*/)
    : box2d_(std::make_unique<b2World>(b2Vec2(0.f, -9.81f))),
      listener_(std::make_unique<Listener>(*this)),
      filter_(std::make_unique<Filter>()) {
    box2d_->SetContactListener(listener_.get());
    box2d_->SetContactFilter(filter_.get());
    b2BodyDef probe;
    probe.type = b2_staticBody;
    probe.enabled = false;
    probeBody_ = box2d_->CreateBody(&probe);
    layerMatrixVersion_ = Physics2D::layerMatrixVersion();
    bodies_.reserve(256);
    staticColliders_.reserve(64);
    scratch_.reserve(64);
    reattach_.reserve(16);
}

PhysicsWorld::~PhysicsWorld() {
    // Components normally leave first (objects die before systems); cut any that remain.
    auto cut = [](Rigidbody2D* rb) {
        for (Collider2D* c : rb->colliders_) {
            c->fixture_ = nullptr;
            c->attached_ = false;
            c->physics_ = nullptr;
        }
        rb->body_ = nullptr;
        rb->created_ = false;
        rb->physics_ = nullptr;
    };
    for (Rigidbody2D* rb : bodies_) cut(rb);
    for (Rigidbody2D* rb : fast_.bodies()) cut(rb);
    for (Collider2D* c : staticColliders_) {
        c->fixture_ = nullptr;
        c->staticBody_ = nullptr;
        c->attached_ = false;
        c->physics_ = nullptr;
    }
    box2d_->SetContactListener(nullptr);
}

Vec2 PhysicsWorld::gravity() const { return FromB2(box2d_->GetGravity()); }

void PhysicsWorld::SetGravity(Vec2 gravity) { box2d_->SetGravity(ToB2(gravity)); }

void PhysicsWorld::SetIterations(int velocityIterations, int positionIterations) {
    velocityIterations_ = velocityIterations;
    positionIterations_ = positionIterations;
}

// ---------------------------------------------------------------- the step

void PhysicsWorld::OnFixedStep(float dt) {
    if (dt <= 0.f) return;
    if (Physics2D::layerMatrixVersion() != layerMatrixVersion_) {
        layerMatrixVersion_ = Physics2D::layerMatrixVersion();
        RefilterAll();
    }
    SyncFromTransforms(dt);
    fast_.Detect(bodies_, events_);
    if (teleported_) {
        RequestNewContacts();
        teleported_ = false;
    }

    stepping_ = true;
    box2d_->Step(dt, velocityIterations_, positionIterations_);
    stepping_ = false;

    for (Rigidbody2D* rb : bodies_) {
        if (!rb->hasMoveTarget_) continue;
        rb->hasMoveTarget_ = false;
        rb->body_->SetLinearVelocity(rb->velocityBeforeMove_);
    }
    fast_.Integrate(dt);
    WriteBackTransforms();

    events_.PushPairStays();
    fast_.PushStays(events_);
    events_.Deliver();
}

void PhysicsWorld::SyncFromTransforms(float dt) {
    for (Rigidbody2D* rb : bodies_) {
        if (!rb->active_) continue;
        b2Body* body = rb->body_;
        const Pose2D pose = WorldPoseOf(rb->transform());
        if (!(pose == rb->observed_)) {
            rb->observed_ = pose;
            if (rb->type_ == RigidbodyType2D::Static) {
                MoveStaticBody(body, pose);
            } else {
                body->SetTransform(ToB2(pose.position), pose.rotation * kDegToRad);
                body->SetAwake(true);
            }
            teleported_ = true;
        }
        for (Collider2D* c : rb->colliders_) SyncCollider(c);
        if (rb->hasPendingForce_) {
            rb->hasPendingForce_ = false;
            body->ApplyForceToCenter(ToB2(rb->pendingForce_), true);
            rb->pendingForce_ = {};
        }
        if (rb->hasPendingImpulse_) {
            rb->hasPendingImpulse_ = false;
            body->ApplyLinearImpulseToCenter(ToB2(rb->pendingImpulse_), true);
            rb->pendingImpulse_ = {};
        }
        if (rb->hasMoveTarget_) {
            rb->velocityBeforeMove_ = body->GetLinearVelocity();
            const b2Vec2 delta = ToB2(rb->moveTarget_) - body->GetPosition();
            body->SetLinearVelocity((1.f / dt) * delta);
        }
        rb->syncedPosition_ = body->GetPosition();
        rb->syncedAngle_ = body->GetAngle();
    }

    for (Collider2D* c : staticColliders_) {
        const Pose2D pose = WorldPoseOf(c->transform());
        if (!(pose == c->observed_)) {
            c->observed_ = pose;
            MoveStaticBody(c->staticBody_, pose);
            teleported_ = true;
        }
        SyncCollider(c);
    }

    for (Rigidbody2D* rb : fast_.bodies()) {
        if (!rb->active_) continue;
        const Pose2D pose = WorldPoseOf(rb->transform());
        if (!(pose == rb->observed_)) {
            rb->observed_ = pose;
            rb->fastAngle_ = pose.rotation * kDegToRad;
            rb->fastXf_.Set(ToB2(pose.position), rb->fastAngle_);
        }
        for (Collider2D* c : rb->colliders_) SyncCollider(c);
        // Kinematic: forces do nothing.
        rb->hasPendingForce_ = rb->hasPendingImpulse_ = false;
        rb->pendingForce_ = rb->pendingImpulse_ = {};
        rb->syncedPosition_ = rb->fastXf_.p;
        rb->syncedAngle_ = rb->fastAngle_;
    }

    // Colliders moved under another parent may now belong to another body.
    for (size_t i = 0; i < reattach_.size(); ++i) {
        Collider2D* c = reattach_[i];
        if (!c->attached_) continue;
        if (FindRigidbodyFor(c) == c->rigidbody_) continue;
        DetachCollider(c);
        AttachCollider(c);
    }
    reattach_.clear();
}

void PhysicsWorld::SyncCollider(Collider2D* c) {
    const Transform* parent = c->transform().parent();
    if (parent != c->parentSeen_) {
        c->parentSeen_ = parent;
        reattach_.push_back(c);
    }
    const int layer = c->gameObject()->layer;
    if (layer != c->layer_) {
        c->layer_ = layer;
        if (c->fixture_) {
            c->fixture_->Refilter();
            teleported_ = true;
        }
    }
    if (!(PlacementOf(c) == c->placement_)) ReshapeCollider(c);
}

void PhysicsWorld::WriteBackTransforms() {
    auto write = [](Rigidbody2D* rb, const b2Vec2& p, float angle) {
        if (p.x == rb->syncedPosition_.x && p.y == rb->syncedPosition_.y &&
            angle == rb->syncedAngle_)
            return;
        Transform& t = rb->transform();
        t.SetPosition(FromB2(p));
        if (angle != rb->syncedAngle_) t.SetRotation(angle * physics_detail::kRadToDeg);
        rb->observed_ = WorldPoseOf(t);
    };
    for (Rigidbody2D* rb : bodies_) {
        if (!rb->active_ || rb->type_ == RigidbodyType2D::Static) continue;
        write(rb, rb->body_->GetPosition(), rb->body_->GetAngle());
    }
    for (Rigidbody2D* rb : fast_.bodies())
        if (rb->active_) write(rb, rb->fastXf_.p, rb->fastAngle_);
}

void PhysicsWorld::RefilterAll() {
    for (b2Body* b = box2d_->GetBodyList(); b; b = b->GetNext())
        for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) f->Refilter();
    teleported_ = true;
}

void PhysicsWorld::RequestNewContacts() {
    // Box2D looks for the pairs of proxies moved between steps only at the end of the next
    // step, which would tell contacts of teleported bodies a step late. Making a fixture
    // (here on a disabled body, so it touches nothing) makes it look at the step's start.
    b2CircleShape probe;
    probe.m_radius = 0.01f;
    b2Fixture* f = probeBody_->CreateFixture(&probe, 0.f);
    probeBody_->DestroyFixture(f);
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
        box2d_->QueryAABB(&wake, f->GetAABB(0));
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
        events_.BeginTriggerPair(a, b);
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
    events_.PushCollision(a, b, g);
}

void PhysicsWorld::EndContact(b2Contact* contact) {
    Collider2D* a = ColliderOf(contact->GetFixtureA());
    Collider2D* b = ColliderOf(contact->GetFixtureB());
    if (a && b) events_.EndTriggerPair(a, b);
}

// ---------------------------------------------------------------- bodies

void PhysicsWorld::CreateRigidbody(Rigidbody2D* rb) {
    if (rb->created_) return;
    rb->created_ = true;
    rb->dead_ = false;
    MakeRepresentation(rb);
    AdoptColliders(rb);
}

void PhysicsWorld::MakeRepresentation(Rigidbody2D* rb) {
    const Pose2D pose = WorldPoseOf(rb->transform());
    rb->observed_ = pose;
    const float angle = pose.rotation * kDegToRad;
    if (rb->WantsFastPath()) {
        rb->fast_ = true;
        rb->fastAngle_ = angle;
        rb->fastXf_.Set(ToB2(pose.position), angle);
        rb->syncedPosition_ = rb->fastXf_.p;
        rb->syncedAngle_ = angle;
        fast_.Add(rb);
        return;
    }
    b2BodyDef def;
    def.type = Box2DType(rb->type_);
    def.position = ToB2(pose.position);
    def.angle = angle;
    if (rb->type_ != RigidbodyType2D::Static) {
        def.linearVelocity = ToB2(rb->velocity_);
        def.angularVelocity = rb->angularVelocity_;
    }
    def.linearDamping = rb->drag_;
    def.angularDamping = rb->angularDrag_;
    def.gravityScale = rb->gravityScale_;
    def.fixedRotation = rb->freezeRotation_;
    def.enabled = false;
    def.userData.pointer = reinterpret_cast<uintptr_t>(rb);
    rb->body_ = box2d_->CreateBody(&def);
    rb->syncedPosition_ = rb->body_->GetPosition();
    rb->syncedAngle_ = rb->body_->GetAngle();
    rb->slot_ = static_cast<int32_t>(bodies_.size());
    bodies_.push_back(rb);
    RefreshMass(rb);
}

void PhysicsWorld::DropRepresentation(Rigidbody2D* rb) {
    if (rb->fast_) {
        fast_.Remove(rb);
        rb->fast_ = false;
    } else if (rb->body_) {
        rb->velocity_ = FromB2(rb->body_->GetLinearVelocity());
        rb->angularVelocity_ = rb->body_->GetAngularVelocity();
        RemoveFromSlots(bodies_, rb);
        box2d_->DestroyBody(rb->body_);
        rb->body_ = nullptr;
    }
    rb->active_ = false;
}

void PhysicsWorld::DestroyRigidbody(Rigidbody2D* rb) {
    if (!rb->created_) return;
    if (stepping_) Log::Error("physics: body destroyed during the step");
    rb->dead_ = true;
    SetActive(rb, false);
    // Its colliders fall back to a body further up, or become static.
    std::vector<Collider2D*> orphans;
    orphans.swap(scratch_);
    orphans.assign(rb->colliders_.begin(), rb->colliders_.end());
    for (Collider2D* c : orphans) DetachCollider(c);
    DropRepresentation(rb);
    rb->created_ = false;
    for (Collider2D* c : orphans)
        if (c->live_ && !c->gameObject()->destroying()) AttachCollider(c);
    orphans.clear();
    orphans.swap(scratch_);
}

void PhysicsWorld::UpdateActive(Rigidbody2D* rb) {
    SetActive(rb, rb->created_ && !rb->dead_ && rb->live_ && rb->simulated_);
}

void PhysicsWorld::SetActive(Rigidbody2D* rb, bool active) {
    if (rb->active_ == active) return;
    rb->active_ = active;
    if (active) {
        // Follow the transform: a pooled object comes back wherever it was put.
        const Pose2D pose = WorldPoseOf(rb->transform());
        rb->observed_ = pose;
        const float angle = pose.rotation * kDegToRad;
        if (rb->fast_) {
            rb->fastAngle_ = angle;
            rb->fastXf_.Set(ToB2(pose.position), angle);
            rb->syncedPosition_ = rb->fastXf_.p;
            rb->syncedAngle_ = angle;
        } else {
            rb->body_->SetTransform(ToB2(pose.position), angle);
            rb->body_->SetEnabled(true);
            if (rb->type_ != RigidbodyType2D::Static) rb->body_->SetAwake(true);
            rb->syncedPosition_ = rb->body_->GetPosition();
            rb->syncedAngle_ = rb->body_->GetAngle();
            if (rb->hasPendingImpulse_) {
                rb->hasPendingImpulse_ = false;
                rb->body_->ApplyLinearImpulseToCenter(ToB2(rb->pendingImpulse_), true);
                rb->pendingImpulse_ = {};
            }
        }
        return;
    }
    if (rb->fast_) {
        for (Collider2D* c : rb->colliders_) fast_.EndContactsOf(c, events_);
    } else {
        ForgetBox2DColliders(rb);
        rb->body_->SetEnabled(false);  // ends its contacts
    }
}

void PhysicsWorld::BodyTypeChanged(Rigidbody2D* rb) {
    if (rb->WantsFastPath() == rb->fast_) {
        if (rb->fast_) return;
        ForgetBox2DColliders(rb);
        rb->body_->SetType(Box2DType(rb->type_));  // ends its contacts and finds them anew
        if (rb->type_ == RigidbodyType2D::Static) {
            rb->velocity_ = {};
            rb->angularVelocity_ = 0.f;
        }
        RefreshMass(rb);
        teleported_ = true;
        return;
    }
    // Moving between Box2D and the fast path: take the shapes out and put them back.
    std::vector<Collider2D*> moving;
    moving.swap(scratch_);
    moving.assign(rb->colliders_.begin(), rb->colliders_.end());
    SetActive(rb, false);
    for (Collider2D* c : moving) DetachCollider(c);
    DropRepresentation(rb);
    MakeRepresentation(rb);
    for (Collider2D* c : moving) AttachCollider(c);
    moving.clear();
    moving.swap(scratch_);
    UpdateActive(rb);
}

void PhysicsWorld::RefreshMass(Rigidbody2D* rb) {
    if (!rb || !rb->body_ || rb->type_ != RigidbodyType2D::Dynamic) return;
    b2Body* body = rb->body_;
    body->ResetMassData();
    b2MassData md;
    body->GetMassData(&md);
    if (rb->mass_ > 0.f) {
        md.I = md.mass > 0.f ? md.I * (rb->mass_ / md.mass) : 0.f;
        md.mass = rb->mass_;
        body->SetMassData(&md);
    } else if (md.mass <= 0.f) {
        // No dense shape yet: a unit mass rather than an immovable body.
        md.mass = 1.f;
        md.I = 0.f;
        body->SetMassData(&md);
    }
}

void PhysicsWorld::ForgetBox2DColliders(Rigidbody2D* rb) {
    if (fast_.bodies().empty()) return;
    for (Collider2D* c : rb->colliders_)
        if (c->fixture_) fast_.ForgetOther(c, events_);
}

// ---------------------------------------------------------------- colliders

Rigidbody2D* PhysicsWorld::FindRigidbodyFor(const Collider2D* c) const {
    for (const GameObject* go = c->gameObject(); go; go = go->parent()) {
        for (const auto& comp : go->components())
            if (auto* rb = dynamic_cast<Rigidbody2D*>(comp.get()); rb && !rb->dead_) return rb;
    }
    return nullptr;
}

void PhysicsWorld::AdoptColliders(Rigidbody2D* rb) {
    // Colliders that woke before this body (added earlier, or already static) move onto it.
    scratch_.clear();
    rb->gameObject()->GetComponentsInChildren<Collider2D>(scratch_);
    for (size_t i = 0; i < scratch_.size(); ++i) {
        Collider2D* c = scratch_[i];
        if (!c->live_ || c->rigidbody_ == rb || FindRigidbodyFor(c) != rb) continue;
        DetachCollider(c);
        AttachCollider(c);
    }
    scratch_.clear();
}

ShapePlacement PhysicsWorld::PlacementOf(const Collider2D* c) const {
    ShapePlacement p;
    p.scale = c->transform().lossyScale();
    const Rigidbody2D* rb = c->rigidbody_;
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
    def.density = c->density_;
    def.friction = c->material_.friction;
    def.restitution = c->material_.bounciness;
    def.restitutionThreshold = c->bounceThreshold_;
    def.isSensor = c->trigger_;
    def.userData.pointer = reinterpret_cast<uintptr_t>(c);
    c->fixture_ = body->CreateFixture(&def);
}

void PhysicsWorld::AttachCollider(Collider2D* c) {
    if (c->attached_) return;
    if (stepping_) Log::Error("physics: collider enabled during the step");
    Rigidbody2D* rb = FindRigidbodyFor(c);
    if (rb && !rb->created_) return;  // the body adopts it when it is made
    c->layer_ = c->gameObject()->layer;
    c->parentSeen_ = c->transform().parent();
    c->rigidbody_ = rb;
    if (rb) {
        c->slot_ = static_cast<int32_t>(rb->colliders_.size());
        rb->colliders_.push_back(c);
        c->placement_ = PlacementOf(c);
        c->PlaceShape(c->placement_);
        if (rb->fast_) {
            c->fast_ = true;
            c->fastContacts_.clear();
            if (c->fastContacts_.capacity() < 4) c->fastContacts_.reserve(4);
        } else {
            CreateFixture(c, rb->body_);
            RefreshMass(rb);
        }
    } else {
        const Pose2D pose = WorldPoseOf(c->transform());
        c->observed_ = pose;
        b2BodyDef def;
        def.type = b2_staticBody;
        def.position = ToB2(pose.position);
        def.angle = pose.rotation * kDegToRad;
        c->staticBody_ = box2d_->CreateBody(&def);
        c->placement_ = PlacementOf(c);
        c->PlaceShape(c->placement_);
        CreateFixture(c, c->staticBody_);
        c->slot_ = static_cast<int32_t>(staticColliders_.size());
        staticColliders_.push_back(c);
        WakeBodiesTouching(c->staticBody_);
    }
    c->attached_ = true;
}

void PhysicsWorld::DetachCollider(Collider2D* c) {
    if (!c->attached_) return;
    if (stepping_) Log::Error("physics: collider disabled during the step");
    if (c->fast_) {
        fast_.EndContactsOf(c, events_);
        c->fast_ = false;
    } else {
        if (!fast_.bodies().empty()) fast_.ForgetOther(c, events_);
        b2Body* body = c->fixture_->GetBody();
        body->DestroyFixture(c->fixture_);  // ends its contacts
        c->fixture_ = nullptr;
        if (c->staticBody_) {
            box2d_->DestroyBody(c->staticBody_);
            c->staticBody_ = nullptr;
            RemoveFromSlots(staticColliders_, c);
        } else {
            RefreshMass(c->rigidbody_);
        }
    }
    if (Rigidbody2D* rb = c->rigidbody_) RemoveFromSlots(rb->colliders_, c);
    c->rigidbody_ = nullptr;
    c->slot_ = -1;
    c->attached_ = false;
}

void PhysicsWorld::ReshapeCollider(Collider2D* c) {
    if (!c->attached_) return;
    c->placement_ = PlacementOf(c);
    c->PlaceShape(c->placement_);
    if (!c->fixture_) return;  // fast path: the shape is used as it is
    // Reshape in place, so that the contacts of the fixture live on (a collider that grows
    // or pulses is not told it left and touched again).
    c->CopyShapeInto(*c->fixture_->GetShape());
    b2Body* body = c->fixture_->GetBody();
    body->SetTransform(body->GetPosition(), body->GetAngle());  // refreshes its proxies
    teleported_ = true;
    if (body->GetType() == b2_staticBody) {
        WakeBodiesTouching(body);
    } else {
        body->SetAwake(true);
        RefreshMass(c->rigidbody_);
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
    box2d_->RayCast(&ray, p1, p2);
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
    fast_.Raycast(input, layerMask, hit, best);
    if (!hit.collider) return hit;
    hit.fraction = best;
    hit.distance = best * distance;
    hit.point = origin + dir * hit.distance;
    return hit;
}

PhysicsWorld::Stats PhysicsWorld::stats() const {
    Stats s;
    s.box2dBodies = static_cast<int>(bodies_.size());
    s.fastBodies = static_cast<int>(fast_.bodies().size());
    s.staticColliders = static_cast<int>(staticColliders_.size());
    s.triggerPairs = static_cast<int>(events_.triggerPairCount() + fast_.contactCount());
    s.pendingEvents = static_cast<int>(events_.pending());
    return s;
}

}  // namespace engine
