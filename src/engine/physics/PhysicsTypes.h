#pragma once
#include <box2d/b2_math.h>

#include "engine/math/Vec2.h"

namespace engine {

class Collider2D;
class Rigidbody2D;
class GameObject;
class Transform;

enum class RigidbodyType2D { Dynamic, Kinematic, Static };

// Force: a continuous force for the next physics step only (velocity change = F * dt / m).
// Impulse: an instant velocity change of F / m.
enum class ForceMode2D { Force, Impulse };
using ForceMode = ForceMode2D;

// Friction and bounciness of a collider's surface.
struct PhysicsMaterial2D {
    float friction = 0.4f;
    float bounciness = 0.f;
};

// An axis-aligned box in world units.
struct Bounds2D {
    Vec2 center;
    Vec2 size;
    Vec2 min() const { return center - size * 0.5f; }
    Vec2 max() const { return center + size * 0.5f; }
    Vec2 extents() const { return size * 0.5f; }
};

namespace physics_detail {
constexpr float kDegToRad = 0.017453292519943295f;
constexpr float kRadToDeg = 57.29577951308232f;
inline b2Vec2 ToB2(Vec2 v) { return {v.x, v.y}; }
inline Vec2 FromB2(const b2Vec2& v) { return {v.x, v.y}; }
}  // namespace physics_detail

}  // namespace engine
