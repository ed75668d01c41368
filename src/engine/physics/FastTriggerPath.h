#pragma once
#include <box2d/b2_collision.h>

#include <cstdint>
#include <vector>

#include "engine/physics/Collision2D.h"

class b2Shape;

namespace engine {

class ContactEvents;

// Kinematic trigger bodies kept out of Box2D (Rigidbody2D::SetFastTrigger).
// Moving hundreds of sensors through Box2D's broad phase costs more than the rest of
// the step; these bodies are instead moved here by their velocity, and their shapes are
// tested straight against the fixtures of the dynamic bodies (the only ones a kinematic
// sensor can touch). The test uses Box2D's own overlap routine on the same poses its
// contact update would see (those at the start of the step), so the enter, stay
// and exit events are the ones Box2D would have reported for the same sensors.
class FastTriggerPath {
  public:
    FastTriggerPath();

    void Add(Rigidbody2D* rb);
    void Remove(Rigidbody2D* rb);
    const std::vector<Rigidbody2D*>& bodies() const { return _bodies; }

    // Before Box2D steps: overlaps of every active fast collider with the fixtures of
    // the active dynamic bodies among `box2dBodies`.
    void Detect(const std::vector<Rigidbody2D*>& box2dBodies, ContactEvents& events);
    // The same in parts: Begin once (the dynamic bodies placed for the step), then each active
    // fast body in the list's order. A body's test reads only that body and the dynamic ones,
    // so each can be brought up to date just before its turn.
    void BeginDetect(const std::vector<Rigidbody2D*>& box2dBodies);
    void DetectBody(Rigidbody2D* rb, ContactEvents& events);
    // After Box2D stepped, for each body in turn: move it as Box2D moves kinematic bodies,
    // then tell the stays of its colliders.
    static void Integrate(Rigidbody2D* rb, float dt);
    static void PushStays(Rigidbody2D* rb, ContactEvents& events);
    // After a collider's shape was placed: notes what the prefilter reads of it.
    static void NoteShape(Collider2D* c);

    // A fast collider leaves the world: exits for what it touched.
    void EndContactsOf(Collider2D* fastCollider, ContactEvents& events);
    // A Box2D collider leaves the world (or its body stops being dynamic): exits for the
    // fast colliders touching it.
    void ForgetOther(Collider2D* box2dCollider, ContactEvents& events);

    // Narrows `hit` (already holding Box2D's closest hit, if any) with fast colliders.
    void Raycast(const b2RayCastInput& input, int layerMask, RaycastHit2D& hit,
                 float& bestFraction) const;

    size_t contactCount() const;

    // A dynamic fixture as the step's tests see it.
    struct Candidate {
        b2AABB aabb;
        const b2Shape* shape;
        const b2Transform* xf;
        Collider2D* collider;
        int layer;
    };

  private:
    void BuildCandidates();
    void SortCandidates();

    std::vector<Rigidbody2D*> _bodies;
    std::vector<Candidate> _candidates;  // dynamic fixtures, by left edge
    std::vector<Candidate> _sorted;      // scratch of the sort
    std::vector<uint32_t> _order;        // the sorted order of the last step's list
    std::vector<Candidate> _filtered;    // those one layer collides with
    // The step's detection under way.
    const std::vector<Rigidbody2D*>* _box2dBodies = nullptr;
    bool _candidatesBuilt = false;
    bool _haveFiltered = false;
    uint32_t _filteredMask = 0;
    float _widest = 0.f;
    int _maskLayer = 0;
    uint32_t _collides = 0;
};

}  // namespace engine
