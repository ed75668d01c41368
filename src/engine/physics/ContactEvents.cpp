/*
 * Queues contact notifications and later calls the matching handlers on the behaviours of both
 * sides. Triggers and collisions share one queue, so they are told in the order they were pushed.
 * Queued events hold Refs, which are tested again before each handler, while the touching pairs
 * hold plain pointers and so must be ended before a collider goes away. Deliver drains the queue
 * through DeliverOne, which sends each event twice, once from each side.
 */
#include "engine/physics/ContactEvents.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {

ContactEvents::ContactEvents() {
    _queue.reserve(512);
    _pairs.reserve(256);
}

void ContactEvents::PushTrigger(ContactEventKind kind, Collider2D* a, Collider2D* b) {
    _queue.push_back(Event{kind, Ref<Collider2D>(a), Ref<Collider2D>(b), Geometry{}});
}

void ContactEvents::PushCollision(Collider2D* a, Collider2D* b, const Geometry& geometry) {
    _queue.push_back(
        Event{ContactEventKind::CollisionEnter, Ref<Collider2D>(a), Ref<Collider2D>(b), geometry});
}

// The pair starts out fresh, so the next PushPairStays only clears the mark and the first stay
// comes one call later.
void ContactEvents::BeginTriggerPair(Collider2D* a, Collider2D* b) {
    _pairs.push_back(Pair{a, b, true});
    PushTrigger(ContactEventKind::TriggerEnter, a, b);
}

bool ContactEvents::EndTriggerPair(Collider2D* a, Collider2D* b) {
    for (size_t i = 0; i < _pairs.size(); ++i) {
        const Pair& p = _pairs[i];
        // The two colliders may come in either order; the exit is queued in the order the pair
        // began with.
        if ((p.a == a && p.b == b) || (p.a == b && p.b == a)) {
            PushTrigger(ContactEventKind::TriggerExit, p.a, p.b);
            // Erasing in place, rather than swapping with the last pair, keeps the stays in the
            // order the pairs began.
            _pairs.erase(_pairs.begin() + static_cast<std::ptrdiff_t>(i));
            return true;
        }
    }
    return false;
}

void ContactEvents::PushPairStays() {
    for (Pair& p : _pairs) {
        if (p.fresh)
            p.fresh = false;
        else
            PushTrigger(ContactEventKind::TriggerStay, p.a, p.b);
    }
}

void ContactEvents::Deliver() {
    // A handler that leads back here returns at once; the loop already running reaches the events
    // it added.
    if (_delivering) return;
    _delivering = true;
    // Handlers may add events (a deactivated object ends its contacts): they are told in
    // this same pass. Copy each event, as the queue may grow under it.
    for (size_t i = 0; i < _queue.size(); ++i) {
        const Event e = _queue[i];
        DeliverOne(e);
    }
    _queue.clear();
    _delivering = false;
}

void ContactEvents::DeliverOne(const Event& e) {
    // Either side being gone drops the event for both.
    if (!e.a || !e.b) return;
    if (e.kind == ContactEventKind::CollisionEnter) {
        SendCollision(e, true);
        SendCollision(e, false);
    } else {
        SendTrigger(e, true);
        SendTrigger(e, false);
    }
}

template <class Fn>
void ContactEvents::ForEachBehaviour(GameObject* go, Fn&& fn) {
    // Index loop: a handler may add or remove components.
    const auto& components = go->components();
    for (size_t i = 0; i < components.size(); ++i)
        if (auto* b = ComponentCast<Behaviour>(components[i].get())) fn(b);
}

void ContactEvents::SendTrigger(const Event& e, bool toA) {
    const Ref<Collider2D>& selfRef = toA ? e.a : e.b;
    const Ref<Collider2D>& otherRef = toA ? e.b : e.a;
    Collider2D* self = selfRef.Get();
    if (!self || !otherRef) return;
    // Scene objects outlive the step (destruction waits for the end of the frame); only
    // components can vanish under a handler, so the colliders are checked before each call.
    GameObject* go = self->gameObject();
    Rigidbody2D* rb = self->attachedRigidbody();
    GameObject* bodyGo = rb ? rb->gameObject() : nullptr;
    auto send = [&](Behaviour* b) {
        Collider2D* other = otherRef.Get();
        // Checked for each behaviour, since the one called just before may have destroyed either
        // collider.
        if (!other || !selfRef) return;
        switch (e.kind) {
            case ContactEventKind::TriggerEnter:
                b->OnTriggerEnter2D(other);
                break;
            case ContactEventKind::TriggerStay:
                b->OnTriggerStay2D(other);
                break;
            case ContactEventKind::TriggerExit:
                b->OnTriggerExit2D(other);
                break;
            // DeliverOne sends this kind to SendCollision; the case only completes the switch.
            case ContactEventKind::CollisionEnter:
                break;
        }
    };
    ForEachBehaviour(go, send);
    // The body may sit on an ancestor, whose behaviours are told too. The comparison stops an
    // object that holds both collider and body from being told twice.
    if (bodyGo && bodyGo != go) ForEachBehaviour(bodyGo, send);
}

void ContactEvents::SendCollision(const Event& e, bool toA) {
    const Ref<Collider2D>& selfRef = toA ? e.a : e.b;
    const Ref<Collider2D>& otherRef = toA ? e.b : e.a;
    Collider2D* self = selfRef.Get();
    if (!self || !otherRef) return;
    GameObject* go = self->gameObject();
    Rigidbody2D* rb = self->attachedRigidbody();
    GameObject* bodyGo = rb ? rb->gameObject() : nullptr;
    // Seen from the receiver: the normal points from the other collider toward it.
    const float sign = toA ? -1.f : 1.f;
    auto send = [&](Behaviour* b) {
        Collider2D* me = selfRef.Get();
        Collider2D* other = otherRef.Get();
        if (!me || !other) return;
        Collision2D c;
        c.collider = other;
        c.otherCollider = me;
        c.gameObject = other->gameObject();
        c.rigidbody = other->attachedRigidbody();
        c.otherRigidbody = me->attachedRigidbody();
        // The stored velocity is b's minus a's, so a gets it unchanged and b gets it negated. With
        // a at rest and b moving at (0, -5), a is told (0, -5) and b is told (0, 5).
        c.relativeVelocity = e.geometry.relativeVelocity * -sign;
        c.contactCount = e.geometry.pointCount;
        // The bound of 2 is the size of both point arrays, whatever pointCount says.
        for (int i = 0; i < e.geometry.pointCount && i < 2; ++i)
            c.contacts[i] = {e.geometry.points[i], e.geometry.normal * sign};
        b->OnCollisionEnter2D(c);
    };
    ForEachBehaviour(go, send);
    if (bodyGo && bodyGo != go) ForEachBehaviour(bodyGo, send);
}

}  // namespace engine
