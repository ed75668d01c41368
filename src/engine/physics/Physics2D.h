#pragma once
#include <cstdint>
#include <limits>

#include "engine/physics/Collision2D.h"

namespace engine {

// Process-wide physics settings (the layer collision matrix) and shorthands on the current
// world's PhysicsWorld.
class Physics2D {
  public:
    static constexpr int kAllLayers = -1;
    static constexpr int kIgnoreRaycastLayer = 2;
    static constexpr int kDefaultRaycastLayers = ~(1 << kIgnoreRaycastLayer);
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    // Layer collision matrix: colliders on layers a and b touch only while the pair is not
    // ignored. Symmetric; every pair collides by default.
    static void IgnoreLayerCollision(int a, int b, bool ignore = true);
    static bool GetIgnoreLayerCollision(int a, int b);
    static bool LayersCollide(int a, int b);
    // Bit b is set when `layer` collides with layer b.
    static uint32_t LayerCollisionMask(int layer);
    // Every pair collides again.
    static void ResetLayerCollisions();
    // Bumped on every change, so that worlds know when to refilter their contacts.
    static uint32_t layerMatrixVersion();

    // Closest collider hit by the ray from `origin` along `direction` within `distance`,
    // among colliders whose object's layer is in `layerMask`. Triggers are hit too; a
    // collider that contains the origin is not.
    static RaycastHit2D Raycast(Vec2 origin, Vec2 direction, float distance = kInfinity,
                                int layerMask = kDefaultRaycastLayers);

    static Vec2 gravity();
    static void SetGravity(Vec2 gravity);
};

}  // namespace engine
