#include "engine/physics/FastTriggerPath.h"

#include <box2d/b2_body.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_polygon_shape.h>
#include <box2d/b2_shape.h>

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/ContactEvents.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {
namespace {

// Box2D's overlap test reports shapes closer than a few epsilons as touching; widen the
// box prefilter a little so that it never rejects a pair Box2D would accept.
constexpr float kPrefilterMargin = 1e-3f;

bool TestShapes(const b2Shape& box2dShape, const b2Transform& box2dXf, const b2Shape& fastShape,
                const b2Transform& fastXf) {
    // Box2D keeps a polygon-circle contact with the polygon first; other pairs with the
    // dynamic body's fixture first.
    if (box2dShape.GetType() == b2Shape::e_circle && fastShape.GetType() == b2Shape::e_polygon)
        return b2TestOverlap(&fastShape, 0, &box2dShape, 0, fastXf, box2dXf);
    return b2TestOverlap(&box2dShape, 0, &fastShape, 0, box2dXf, fastXf);
}

// b2PolygonShape::ComputeAABB, inline: called for every fast shape each step, where the call
// into the library cost more than the arithmetic (and a box written through memory by a call
// and read back at once stalls the read).
inline __attribute__((always_inline)) void ComputeBounds(const b2Shape& shape,
                                                         const b2Transform& xf, b2AABB& box) {
    if (shape.GetType() != b2Shape::e_polygon) {
        shape.ComputeAABB(&box, xf, 0);
        return;
    }
    const auto& polygon = static_cast<const b2PolygonShape&>(shape);
    const b2Vec2 r(polygon.m_radius, polygon.m_radius);
    if (xf.q.s == 0.f && xf.q.c == 1.f) {
        // Unturned (every bullet): the box of the vertices, moved. Rounding is monotonic, so
        // these are the bounds the turned vertices would give, but for the sign of a zero.
        b2Vec2 lower = polygon.m_vertices[0];
        b2Vec2 upper = lower;
        for (int32 i = 1; i < polygon.m_count; ++i) {
            lower = b2Min(lower, polygon.m_vertices[i]);
            upper = b2Max(upper, polygon.m_vertices[i]);
        }
        box.lowerBound = lower + xf.p - r;
        box.upperBound = upper + xf.p + r;
        return;
    }
    b2Vec2 lower = b2Mul(xf, polygon.m_vertices[0]);
    b2Vec2 upper = lower;
    for (int32 i = 1; i < polygon.m_count; ++i) {
        const b2Vec2 v = b2Mul(xf, polygon.m_vertices[i]);
        lower = b2Min(lower, v);
        upper = b2Max(upper, v);
    }
    box.lowerBound = lower - r;
    box.upperBound = upper + r;
}

// std::lower_bound by the left edge, without the branch a step that goes either way would
// mispredict half the time (it runs once for every fast shape): the first candidate whose left
// edge is not below `x`.
const FastTriggerPath::Candidate* FirstFrom(const FastTriggerPath::Candidate* first,
                                            const FastTriggerPath::Candidate* last, float x) {
    size_t n = static_cast<size_t>(last - first);
    if (n == 0) return last;
    const FastTriggerPath::Candidate* base = first;
    // The answer lies in [base, base + n]; halve that until one candidate is left to look at.
    while (n > 1) {
        const size_t half = n / 2;
        base = base[half - 1].aabb.lowerBound.x < x ? base + half : base;
        n -= half;
    }
    return base + (base->aabb.lowerBound.x < x ? 1 : 0);
}

}  // namespace

FastTriggerPath::FastTriggerPath() {
    _bodies.reserve(512);
    _candidates.reserve(256);
    _sorted.reserve(256);
    _order.reserve(256);
    _filtered.reserve(256);
}

void FastTriggerPath::Add(Rigidbody2D* rb) {
    // _slot has to match the body's position in _bodies, as Remove uses it to find the body
    // without a search.
    rb->_slot = static_cast<int32_t>(_bodies.size());
    _bodies.push_back(rb);
}

void FastTriggerPath::Remove(Rigidbody2D* rb) {
    const auto slot = static_cast<size_t>(rb->_slot);
    // A body that is not in this list, or was already removed, is ignored.
    if (rb->_slot < 0 || slot >= _bodies.size() || _bodies[slot] != rb) return;
    // The last body fills the gap: removing slot 1 of 4 moves the body in slot 3 to slot 1. The
    // order of bodies therefore changes. The removed body's slot is reset last, because when it is
    // itself the last body the lines in between write to that same slot.
    _bodies[slot] = _bodies.back();
    _bodies[slot]->_slot = rb->_slot;
    _bodies.pop_back();
    rb->_slot = -1;
}

void FastTriggerPath::SortCandidates() {
    // By the left edge of their boxes, ties in the order they were listed, so that each fast
    // shape only looks at the candidates of its own column. Insertion sort of their indices,
    // starting from the last step's order: the bodies are mostly the same and have moved
    // little, so it is nearly sorted already. Whatever the start, the order is the same.
    const size_t n = _candidates.size();
    if (_order.size() != n) {
        _order.resize(n);
        for (size_t i = 0; i < n; ++i) _order[i] = static_cast<uint32_t>(i);
    }
    const auto before = [this](uint32_t a, uint32_t b) {
        const float xa = _candidates[a].aabb.lowerBound.x;
        const float xb = _candidates[b].aabb.lowerBound.x;
        return xa < xb || (!(xb < xa) && a < b);
    };
    for (size_t i = 1; i < n; ++i) {
        const uint32_t k = _order[i];
        size_t j = i;
        for (; j > 0 && before(k, _order[j - 1]); --j) _order[j] = _order[j - 1];
        _order[j] = k;
    }
    _sorted.clear();
    for (uint32_t i : _order) _sorted.push_back(_candidates[i]);
    _candidates.swap(_sorted);
}

void FastTriggerPath::Detect(const std::vector<Rigidbody2D*>& box2dBodies, ContactEvents& events) {
    BeginDetect(box2dBodies);
    for (Rigidbody2D* rb : _bodies)
        if (rb->_active) DetectBody(rb, events);
}

void FastTriggerPath::BeginDetect(const std::vector<Rigidbody2D*>& box2dBodies) {
    _box2dBodies = &box2dBodies;
    _candidatesBuilt = false;
    _haveFiltered = false;
}

void FastTriggerPath::BuildCandidates() {
    _candidatesBuilt = true;
    _candidates.clear();
    for (Rigidbody2D* rb : *_box2dBodies) {
        if (!rb->_active || rb->_type != RigidbodyType2D::Dynamic) continue;
        const b2Transform& xf = rb->_body->GetTransform();
        for (Collider2D* c : rb->_colliders) {
            if (!c->_fixture) continue;
            Candidate k;
            k.shape = c->_fixture->GetShape();
            ComputeBounds(*k.shape, xf, k.aabb);
            k.xf = &xf;
            k.collider = c;
            k.layer = c->_layer;
            _candidates.push_back(k);
        }
    }
    SortCandidates();
}

void FastTriggerPath::DetectBody(Rigidbody2D* rb, ContactEvents& events) {
    // The candidates are listed at the first active fast body: none, no list.
    if (!_candidatesBuilt) BuildCandidates();
    const b2Transform& xf = rb->_fastXf;
    for (Collider2D* c : rb->_colliders) {
        // The matrix cannot change during the step: look it up once per run of a layer.
        // Fast shapes mostly share one layer: keep the candidates of the layers it collides
        // with, and make that list again only when a shape of another layer comes.
        if (!_haveFiltered || c->_layer != _maskLayer) {
            _maskLayer = c->_layer;
            _collides = Physics2D::LayerCollisionMask(_maskLayer);
        }
        if (!_haveFiltered || _collides != _filteredMask) {
            _haveFiltered = true;
            _filteredMask = _collides;
            _filtered.clear();
            _widest = 0.f;
            for (const Candidate& k : _candidates) {
                if (((_collides >> k.layer) & 1u) == 0) continue;
                _filtered.push_back(k);
                _widest = std::max(_widest, k.aabb.upperBound.x - k.aabb.lowerBound.x);
            }
        }
        const Candidate* const first = _filtered.data();
        const Candidate* const last = first + _filtered.size();
        b2AABB box;
        if (c->_polygonBounds && xf.q.s == 0.f && xf.q.c == 1.f) {
            // As ComputeBounds, from the box noted with the shape.
            const b2Vec2 r(c->_shapeRadius, c->_shapeRadius);
            box.lowerBound = physics_detail::ToB2(c->_shapeLower) + xf.p - r;
            box.upperBound = physics_detail::ToB2(c->_shapeUpper) + xf.p + r;
        } else {
            ComputeBounds(c->shape(), xf, box);
        }
        box.lowerBound -= b2Vec2(kPrefilterMargin, kPrefilterMargin);
        box.upperBound += b2Vec2(kPrefilterMargin, kPrefilterMargin);
        const float fromX = box.lowerBound.x - _widest;
        const Candidate* begin = FirstFrom(first, last, fromX);

        auto& contacts = c->_fastContacts;
        for (auto& fc : contacts) fc.seen = false;
        for (const Candidate* k = begin; k != last; ++k) {
            if (k->aabb.lowerBound.x > box.upperBound.x) break;
            if (box.lowerBound.x > k->aabb.upperBound.x ||
                k->aabb.lowerBound.y > box.upperBound.y || box.lowerBound.y > k->aabb.upperBound.y)
                continue;
            if (!TestShapes(*k->shape, *k->xf, c->shape(), xf)) continue;
            bool known = false;
            for (auto& fc : contacts) {
                if (fc.other == k->collider) {
                    fc.seen = true;
                    known = true;
                    break;
                }
            }
            if (!known) {
                contacts.push_back({k->collider, true, true});
                events.PushTrigger(ContactEventKind::TriggerEnter, c, k->collider);
            }
        }
        // Keep the survivors in order: the stays are told in that order.
        size_t w = 0;
        for (size_t r = 0; r < contacts.size(); ++r) {
            if (contacts[r].seen) {
                contacts[w++] = contacts[r];
            } else {
                events.PushTrigger(ContactEventKind::TriggerExit, c, contacts[r].other);
            }
        }
        contacts.resize(w);
    }
}

void FastTriggerPath::NoteShape(Collider2D* c) {
    const b2Shape& shape = c->shape();
    c->_polygonBounds = shape.GetType() == b2Shape::e_polygon;
    if (!c->_polygonBounds) return;
    const auto& polygon = static_cast<const b2PolygonShape&>(shape);
    b2Vec2 lower = polygon.m_vertices[0];
    b2Vec2 upper = lower;
    for (int32 i = 1; i < polygon.m_count; ++i) {
        lower = b2Min(lower, polygon.m_vertices[i]);
        upper = b2Max(upper, polygon.m_vertices[i]);
    }
    c->_shapeLower = physics_detail::FromB2(lower);
    c->_shapeUpper = physics_detail::FromB2(upper);
    c->_shapeRadius = polygon.m_radius;
}

void FastTriggerPath::Integrate(Rigidbody2D* rb, float dt) {
    // Mirrors Box2D's integration of kinematic bodies, velocity clamps included.
    const float h = dt;
    if (rb->_hasMoveTarget) {
        rb->_hasMoveTarget = false;
        rb->_fastXf.p = physics_detail::ToB2(rb->_moveTarget);
        return;
    }
    b2Vec2 v = physics_detail::ToB2(rb->_velocity);
    float w = rb->_angularVelocity;
    if (v.x == 0.f && v.y == 0.f && w == 0.f) return;
    const b2Vec2 translation = h * v;
    if (b2Dot(translation, translation) > b2_maxTranslationSquared) {
        const float ratio = b2_maxTranslation / translation.Length();
        v *= ratio;
    }
    const float rotation = h * w;
    if (rotation * rotation > b2_maxRotationSquared) {
        const float ratio = b2_maxRotation / b2Abs(rotation);
        w *= ratio;
    }
    b2Vec2 c = rb->_fastXf.p;
    c += h * v;
    rb->_fastAngle += h * w;
    rb->_fastXf.p = c;
    if (w != 0.f) rb->SetFastRotation(rb->_fastAngle);
    rb->_velocity = physics_detail::FromB2(v);
    rb->_angularVelocity = w;
}

void FastTriggerPath::PushStays(Rigidbody2D* rb, ContactEvents& events) {
    for (Collider2D* c : rb->_colliders) {
        for (auto& fc : c->_fastContacts) {
            if (fc.fresh)
                fc.fresh = false;
            else
                events.PushTrigger(ContactEventKind::TriggerStay, c, fc.other);
        }
    }
}

void FastTriggerPath::EndContactsOf(Collider2D* fastCollider, ContactEvents& events) {
    for (const auto& fc : fastCollider->_fastContacts)
        events.PushTrigger(ContactEventKind::TriggerExit, fastCollider, fc.other);
    fastCollider->_fastContacts.clear();
}

void FastTriggerPath::ForgetOther(Collider2D* box2dCollider, ContactEvents& events) {
    // A Box2D collider has no list of the fast ones touching it, so all of them are searched,
    // those of inactive bodies included. Detect adds another collider at most once per list, which
    // is why the search stops at the first match.
    for (Rigidbody2D* rb : _bodies) {
        for (Collider2D* c : rb->_colliders) {
            auto& contacts = c->_fastContacts;
            for (size_t i = 0; i < contacts.size(); ++i) {
                if (contacts[i].other != box2dCollider) continue;
                events.PushTrigger(ContactEventKind::TriggerExit, c, box2dCollider);
                contacts.erase(contacts.begin() + static_cast<std::ptrdiff_t>(i));
                break;
            }
        }
    }
}

// bestFraction is both the limit to beat and the result. Of hit, only the collider, rigidbody and
// normal are written here, not the point, distance or fraction.
void FastTriggerPath::Raycast(const b2RayCastInput& input, int layerMask, RaycastHit2D& hit,
                              float& bestFraction) const {
    for (Rigidbody2D* rb : _bodies) {
        if (!rb->_active) continue;
        for (Collider2D* c : rb->_colliders) {
            const int layer = c->gameObject()->layer;
            // The range test comes first because shifting a 32-bit value by a negative amount or
            // by 32 and more is undefined.
            if (layer < 0 || layer > 31 || ((static_cast<unsigned>(layerMask) >> layer) & 1u) == 0)
                continue;
            b2RayCastInput in = input;
            // Each hit shortens the ray for the shapes after it.
            in.maxFraction = bestFraction;
            b2RayCastOutput out;
            if (!c->shape().RayCast(&out, in, rb->_fastXf, 0)) continue;
            // On a tie the earlier hit stays, including one passed in by the caller.
            if (out.fraction >= bestFraction) continue;
            bestFraction = out.fraction;
            hit.collider = c;
            hit.rigidbody = rb;
            hit.normal = physics_detail::FromB2(out.normal);
        }
    }
}

// Counts one for each pair of a fast collider and a collider it touches, inactive bodies included.
size_t FastTriggerPath::contactCount() const {
    size_t n = 0;
    for (Rigidbody2D* rb : _bodies)
        for (Collider2D* c : rb->_colliders) n += c->_fastContacts.size();
    return n;
}

}  // namespace engine
