#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/ContactEvents.h"
#include "engine/physics/FastTriggerPath.h"
#include "engine/physics/WorldPose.h"

class b2World;
class b2Body;
class b2Fixture;
class b2Contact;

namespace engine {

class World;

// The world's 2D physics: Box2D behind Rigidbody2D and the colliders, fast trigger bodies,
// the layer matrix and contact notifications. Each fixed step it
//   1. follows transforms that code or tweens moved since the last step (bodies, static
//      colliders, scale and layer changes) and applies the forces asked for,
//   2. tests the fast trigger bodies, steps Box2D,
//   3. writes the moved bodies back to their transforms (moving the fast bodies on the way),
//   4. tells the behaviours what began, stayed and ended, in a fixed order.
class PhysicsWorld : public EngineSystem {
  public:
    explicit PhysicsWorld(World& world);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    int Order() const override { return -100; }
    void OnFixedStep(float dt) override;

    Vec2 gravity() const;
    void SetGravity(Vec2 gravity);
    void SetIterations(int velocityIterations, int positionIterations);

    // See Physics2D::Raycast. Uses the bodies where the last step left them.
    RaycastHit2D Raycast(Vec2 origin, Vec2 direction, float distance, int layerMask) const;

    struct Stats {
        int box2dBodies = 0;      // Rigidbody2D bodies inside Box2D
        int fastBodies = 0;       // fast trigger bodies
        int staticColliders = 0;  // colliders without a rigidbody
        int triggerPairs = 0;     // touching trigger pairs, both paths
        int pendingEvents = 0;
    };
    Stats stats() const;
    b2World& box2d() { return *_box2d; }

  private:
    friend class Rigidbody2D;
    friend class Collider2D;
    class Listener;
    class Filter;

    // Component hooks.
    void CreateRigidbody(Rigidbody2D* rb);
    void DestroyRigidbody(Rigidbody2D* rb);
    void UpdateActive(Rigidbody2D* rb);
    void BodyTypeChanged(Rigidbody2D* rb);
    void RefreshMass(Rigidbody2D* rb);
    void AttachCollider(Collider2D* c);
    void DetachCollider(Collider2D* c);
    void ReshapeCollider(Collider2D* c);

    // Contact listener.
    void BeginContact(b2Contact* contact);
    void EndContact(b2Contact* contact);

    void MakeRepresentation(Rigidbody2D* rb);
    void DropRepresentation(Rigidbody2D* rb);
    void SetActive(Rigidbody2D* rb, bool active);
    Rigidbody2D* FindRigidbodyFor(const Collider2D* c) const;
    void AdoptColliders(Rigidbody2D* rb);
    ShapePlacement PlacementOf(const Collider2D* c) const;
    void CreateFixture(Collider2D* c, b2Body* body);
    void MoveStaticBody(b2Body* body, const Pose2D& pose);
    void WakeBodiesTouching(b2Body* body);
    void ForgetBox2DColliders(Rigidbody2D* rb);
    void SyncCollider(Collider2D* c);
    // Follows the transforms and tests the fast bodies (step parts 1 and 2 up to Box2D).
    void SyncFromTransforms(float dt);
    void SyncFastBody(Rigidbody2D* rb);
    void ReattachMoved();
    // Writes the moved bodies back to their transforms; also moves the fast bodies by `dt`
    // and buffers the step's stays.
    void WriteBackTransforms(float dt);
    void RefilterAll();
    void RequestNewContacts();
    template <class List, class T>
    static void RemoveFromSlots(List& list, T* item);

    std::unique_ptr<b2World> _box2d;
    std::unique_ptr<Listener> _listener;
    std::unique_ptr<Filter> _filter;
    b2Body* _probeBody = nullptr;
    ContactEvents _events;
    FastTriggerPath _fast;
    std::vector<Rigidbody2D*> _bodies;  // Rigidbody2D bodies inside Box2D
    std::vector<Collider2D*> _staticColliders;
    std::vector<Collider2D*> _scratch;
    std::vector<Collider2D*> _reattach;  // moved to another parent: maybe another body
    uint32_t _layerMatrixVersion = 0;
    int _velocityIterations = 8;
    int _positionIterations = 3;
    int _fastChildColliders = 0;  // fast colliders on an object below their body's
    bool _teleported = false;     // a proxy moved outside the step: look for pairs at its start
    bool _stepping = false;
};

}  // namespace engine
