#pragma once
#include "engine/core/Transform.h"

namespace engine {

// World position and rotation (degrees) of a transform, composed through its parents. The
// physics layer compares poses it computed itself to tell when code moved an object, so
// this one reading is used for every such comparison.
inline Pose2D WorldPoseOf(const Transform& t) { return t.worldPose(); }

// Where a collider sits in the frame of the body that carries it, and its object's scale.
struct ShapePlacement {
    Vec2 scale{1.f, 1.f};  // lossy scale of the collider's object (signed)
    Vec2 position;         // collider object's origin in the body frame
    float rotation = 0.f;  // collider object's rotation relative to the body, degrees
    bool operator==(const ShapePlacement&) const = default;
};

}  // namespace engine
