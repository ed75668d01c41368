#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Object.h"
#include "engine/physics/Collision2D.h"

namespace engine {

class Behaviour;

enum class ContactEventKind : uint8_t { TriggerEnter, TriggerStay, TriggerExit, CollisionEnter };

// Contact notifications gathered while the world steps (and when shapes leave the world
// between steps), told to the behaviours of both objects after the step, in the order they
// were gathered. A collider destroyed before its turn silences the events it is part of.
class ContactEvents {
  public:
    struct Geometry {
        int pointCount = 0;
        Vec2 points[2];
        Vec2 normal;            // from a toward b
        Vec2 relativeVelocity;  // b's velocity minus a's
    };

    ContactEvents();

    void PushTrigger(ContactEventKind kind, Collider2D* a, Collider2D* b);
    void PushCollision(Collider2D* a, Collider2D* b, const Geometry& geometry);

    // Trigger pairs Box2D reported touching (the fast path keeps its own).
    void BeginTriggerPair(Collider2D* a, Collider2D* b);
    // False when the pair was not a touching trigger pair (a solid contact ended).
    bool EndTriggerPair(Collider2D* a, Collider2D* b);
    // A stay for every pair that began before this step; pairs that began in it get theirs
    // from the next step on.
    void PushPairStays();

    void Deliver();

    size_t pending() const { return _queue.size(); }
    size_t triggerPairCount() const { return _pairs.size(); }

  private:
    struct Event {
        ContactEventKind kind;
        Ref<Collider2D> a;
        Ref<Collider2D> b;
        Geometry geometry;
    };
    struct Pair {
        Collider2D* a;
        Collider2D* b;
        bool fresh;
    };

    void DeliverOne(const Event& e);
    void SendTrigger(const Event& e, bool toA);
    void SendCollision(const Event& e, bool toA);
    template <class Fn>
    static void ForEachBehaviour(GameObject* go, Fn&& fn);

    std::vector<Event> _queue;
    std::vector<Pair> _pairs;
    bool _delivering = false;
};

}  // namespace engine
