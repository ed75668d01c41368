#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/WorldPose.h"

class b2Body;
class b2Fixture;
class b2Shape;

namespace engine {

class PhysicsWorld;
class FastTriggerPath;

// Base of the 2D colliders. A collider belongs to the nearest Rigidbody2D on its object or
// an ancestor; without one it is static and follows its object's transform. Disabling the
// collider (or deactivating its object) removes its shape from the world. The object's
// scale applies to the shape.
class Collider2D : public Behaviour {
  public:
    ~Collider2D() override;

    bool isTrigger() const { return _trigger; }
    void SetTrigger(bool trigger);
    Vec2 offset() const { return _offset; }
    void SetOffset(Vec2 offset);
    float density() const { return _density; }
    void SetDensity(float density);
    float friction() const { return _material.friction; }
    void SetFriction(float friction);
    float bounciness() const { return _material.bounciness; }
    void SetBounciness(float bounciness);
    const PhysicsMaterial2D& material() const { return _material; }
    void SetMaterial(const PhysicsMaterial2D& material);
    // The slowest approach (units per second) that still bounces; slower contacts stop dead
    // (Box2D's default is 1). Of two colliders in contact the lower threshold applies.
    float bounceThreshold() const { return _bounceThreshold; }
    void SetBounceThreshold(float threshold);

    // The body this collider moves with; null for a static collider (or before the body is
    // made).
    Rigidbody2D* attachedRigidbody() const { return _rigidbody; }
    // World-space box around the shape, from the transform as it is now.
    virtual Bounds2D bounds() const = 0;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  protected:
    // The subclass writes its shape, placed in the body frame.
    virtual void PlaceShape(const ShapePlacement& placement) = 0;
    virtual b2Shape& shape() = 0;
    virtual void CopyShapeInto(b2Shape& target) const = 0;
    // Call after changing a size: the shape in the world follows at once.
    void GeometryChanged();
    // Offset of the shape in the placement's frame.
    Vec2 PlacedCenter(const ShapePlacement& placement) const;

    static constexpr float kMinExtent = 1e-4f;

  private:
    friend class PhysicsWorld;
    friend class FastTriggerPath;
    friend class Rigidbody2D;

    struct FastContact {
        Collider2D* other;
        bool fresh;  // began this step: no stay yet
        bool seen;
    };

    PhysicsWorld* _physics = nullptr;
    Rigidbody2D* _rigidbody = nullptr;
    b2Body* _staticBody = nullptr;  // own static body when there is no rigidbody
    b2Fixture* _fixture = nullptr;
    bool _live = false;      // between OnEnable and OnDisable
    bool _attached = false;  // has a shape in the world (fixture or fast path)
    bool _fast = false;      // lives on a fast trigger body
    int32_t _slot = -1;      // index in its rigidbody's list or the static list
    int _layer = 0;          // object's layer as the world last saw it
    // The placed shape's own box (a polygon's vertices before any turn) and radius: the fast
    // path's prefilter of an unturned body needs no more of the shape.
    bool _polygonBounds = false;
    Vec2 _shapeLower, _shapeUpper;
    float _shapeRadius = 0.f;
    float _bounceThreshold = 1.f;
    ShapePlacement _placement;
    uint32_t _placementChanges = 0;          // the transform's change count when placed
    Pose2D _observed;                        // static colliders: object pose as last seen
    uint32_t _observedChanges = 0;           // and the transform's change count then
    const Transform* _parentSeen = nullptr;  // to notice a move to another parent
    std::vector<FastContact> _fastContacts;
    Ref<Collider2D> _self;

    bool _trigger = false;
    Vec2 _offset;
    float _density = 1.f;
    PhysicsMaterial2D _material;
};

}  // namespace engine
