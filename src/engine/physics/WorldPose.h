#pragma once
#include "engine/core/Transform.h"

namespace engine {

// World position and rotation (degrees) of a transform, composed through its parents. The
// physics layer compares poses it computed itself to tell when code moved an object, so
// this one function is used for every such reading.
struct Pose2D {
    Vec2 position;
    float rotation = 0.f;
    bool operator==(const Pose2D&) const = default;
};

inline Pose2D WorldPoseOf(const Transform& t) {
    Vec2 p = t.localPosition();
    float rotation = t.localRotation();
    for (const Transform* a = t.parent(); a; a = a->parent()) {
        const Vec2 s = a->localScale();
        p = {p.x * s.x, p.y * s.y};
        const float r = a->localRotation();
        if (r != 0.f) p = p.Rotated(r);  // skip the trigonometry for unrotated parents
        p += a->localPosition();
        rotation += r;
    }
    return {p, rotation};
}

// Where a collider sits in the frame of the body that carries it, and its object's scale.
struct ShapePlacement {
    Vec2 scale{1.f, 1.f};  // lossy scale of the collider's object (signed)
    Vec2 position;         // collider object's origin in the body frame
    float rotation = 0.f;  // collider object's rotation relative to the body, degrees
    bool operator==(const ShapePlacement&) const = default;
};

}  // namespace engine
