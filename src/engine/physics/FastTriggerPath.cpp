#include "engine/physics/FastTriggerPath.h"

#include <box2d/b2_body.h>
#include <box2d/b2_fixture.h>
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

}  // namespace

FastTriggerPath::FastTriggerPath() {
    bodies_.reserve(512);
    candidates_.reserve(256);
    filtered_.reserve(256);
}

void FastTriggerPath::Add(Rigidbody2D* rb) {
    rb->slot_ = static_cast<int32_t>(bodies_.size());
    bodies_.push_back(rb);
}

void FastTriggerPath::Remove(Rigidbody2D* rb) {
    const auto slot = static_cast<size_t>(rb->slot_);
    if (rb->slot_ < 0 || slot >= bodies_.size() || bodies_[slot] != rb) return;
    bodies_[slot] = bodies_.back();
    bodies_[slot]->slot_ = rb->slot_;
    bodies_.pop_back();
    rb->slot_ = -1;
}

void FastTriggerPath::Detect(const std::vector<Rigidbody2D*>& box2dBodies, ContactEvents& events) {
    candidates_.clear();
    for (Rigidbody2D* rb : box2dBodies) {
        if (!rb->active_ || rb->type_ != RigidbodyType2D::Dynamic) continue;
        const b2Transform& xf = rb->body_->GetTransform();
        for (Collider2D* c : rb->colliders_) {
            if (!c->fixture_) continue;
            Candidate k;
            k.shape = c->fixture_->GetShape();
            k.shape->ComputeAABB(&k.aabb, xf, 0);
            k.xf = &xf;
            k.collider = c;
            k.layer = c->layer_;
            candidates_.push_back(k);
        }
    }

    // Sorted by the left edge of their boxes (insertion sort: few, and no scratch memory),
    // so that each fast shape only looks at the candidates of its own column.
    for (size_t i = 1; i < candidates_.size(); ++i) {
        const Candidate k = candidates_[i];
        size_t j = i;
        for (; j > 0 && candidates_[j - 1].aabb.lowerBound.x > k.aabb.lowerBound.x; --j)
            candidates_[j] = candidates_[j - 1];
        candidates_[j] = k;
    }

    // Fast shapes mostly share one layer: keep the candidates of the layers it collides
    // with, and make that list again only when a shape of another layer comes.
    bool haveFiltered = false;
    uint32_t filteredMask = 0;
    float widest = 0.f;
    for (Rigidbody2D* rb : bodies_) {
        if (!rb->active_) continue;
        const b2Transform& xf = rb->fastXf_;
        for (Collider2D* c : rb->colliders_) {
            const uint32_t collides = Physics2D::LayerCollisionMask(c->layer_);
            if (!haveFiltered || collides != filteredMask) {
                haveFiltered = true;
                filteredMask = collides;
                filtered_.clear();
                widest = 0.f;
                for (const Candidate& k : candidates_) {
                    if (((collides >> k.layer) & 1u) == 0) continue;
                    filtered_.push_back(k);
                    widest = std::max(widest, k.aabb.upperBound.x - k.aabb.lowerBound.x);
                }
            }
            const Candidate* const first = filtered_.data();
            const Candidate* const last = first + filtered_.size();
            const b2Shape& shape = c->shape();
            b2AABB box;
            shape.ComputeAABB(&box, xf, 0);
            box.lowerBound -= b2Vec2(kPrefilterMargin, kPrefilterMargin);
            box.upperBound += b2Vec2(kPrefilterMargin, kPrefilterMargin);
            const float fromX = box.lowerBound.x - widest;
            const Candidate* begin = std::lower_bound(
                first, last, fromX,
                [](const Candidate& k, float x) { return k.aabb.lowerBound.x < x; });

            auto& contacts = c->fastContacts_;
            for (auto& fc : contacts) fc.seen = false;
            for (const Candidate* k = begin; k != last; ++k) {
                if (k->aabb.lowerBound.x > box.upperBound.x) break;
                if (box.lowerBound.x > k->aabb.upperBound.x ||
                    k->aabb.lowerBound.y > box.upperBound.y ||
                    box.lowerBound.y > k->aabb.upperBound.y)
                    continue;
                if (!TestShapes(*k->shape, *k->xf, shape, xf)) continue;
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
}

void FastTriggerPath::Integrate(float dt) {
    // Mirrors Box2D's integration of kinematic bodies, velocity clamps included.
    const float h = dt;
    for (Rigidbody2D* rb : bodies_) {
        if (!rb->active_) continue;
        if (rb->hasMoveTarget_) {
            rb->hasMoveTarget_ = false;
            rb->fastXf_.p = physics_detail::ToB2(rb->moveTarget_);
            continue;
        }
        b2Vec2 v = physics_detail::ToB2(rb->velocity_);
        float w = rb->angularVelocity_;
        if (v.x == 0.f && v.y == 0.f && w == 0.f) continue;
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
        b2Vec2 c = rb->fastXf_.p;
        c += h * v;
        rb->fastAngle_ += h * w;
        rb->fastXf_.p = c;
        if (w != 0.f) rb->fastXf_.q.Set(rb->fastAngle_);
        rb->velocity_ = physics_detail::FromB2(v);
        rb->angularVelocity_ = w;
    }
}

void FastTriggerPath::PushStays(ContactEvents& events) {
    for (Rigidbody2D* rb : bodies_) {
        if (!rb->active_) continue;
        for (Collider2D* c : rb->colliders_) {
            for (auto& fc : c->fastContacts_) {
                if (fc.fresh)
                    fc.fresh = false;
                else
                    events.PushTrigger(ContactEventKind::TriggerStay, c, fc.other);
            }
        }
    }
}

void FastTriggerPath::EndContactsOf(Collider2D* fastCollider, ContactEvents& events) {
    for (const auto& fc : fastCollider->fastContacts_)
        events.PushTrigger(ContactEventKind::TriggerExit, fastCollider, fc.other);
    fastCollider->fastContacts_.clear();
}

void FastTriggerPath::ForgetOther(Collider2D* box2dCollider, ContactEvents& events) {
    for (Rigidbody2D* rb : bodies_) {
        for (Collider2D* c : rb->colliders_) {
            auto& contacts = c->fastContacts_;
            for (size_t i = 0; i < contacts.size(); ++i) {
                if (contacts[i].other != box2dCollider) continue;
                events.PushTrigger(ContactEventKind::TriggerExit, c, box2dCollider);
                contacts.erase(contacts.begin() + static_cast<std::ptrdiff_t>(i));
                break;
            }
        }
    }
}

void FastTriggerPath::Raycast(const b2RayCastInput& input, int layerMask, RaycastHit2D& hit,
                              float& bestFraction) const {
    for (Rigidbody2D* rb : bodies_) {
        if (!rb->active_) continue;
        for (Collider2D* c : rb->colliders_) {
            const int layer = c->gameObject()->layer;
            if (layer < 0 || layer > 31 || ((static_cast<unsigned>(layerMask) >> layer) & 1u) == 0)
                continue;
            b2RayCastInput in = input;
            in.maxFraction = bestFraction;
            b2RayCastOutput out;
            if (!c->shape().RayCast(&out, in, rb->fastXf_, 0)) continue;
            if (out.fraction >= bestFraction) continue;
            bestFraction = out.fraction;
            hit.collider = c;
            hit.rigidbody = rb;
            hit.normal = physics_detail::FromB2(out.normal);
        }
    }
}

size_t FastTriggerPath::contactCount() const {
    size_t n = 0;
    for (Rigidbody2D* rb : bodies_)
        for (Collider2D* c : rb->colliders_) n += c->fastContacts_.size();
    return n;
}

}  // namespace engine
