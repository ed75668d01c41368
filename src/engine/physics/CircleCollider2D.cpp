/*
 * Scales a circle's radius and centre into a Box2D shape, and separately computes its world bounds
 * from the current transform.
 */
#include "engine/physics/CircleCollider2D.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"

namespace engine {

void CircleCollider2D::SetRadius(float radius) {
    _radius = radius;
    GeometryChanged();
}

Bounds2D CircleCollider2D::bounds() const {
    const Transform& t = transform();
    const Vec2 s = t.lossyScale();
    // Radius 0.5 under scale (-3, 2) gives 1.5: the sign of a mirrored axis is dropped.
    const float r = _radius * std::max(std::fabs(s.x), std::fabs(s.y));
    return {t.TransformPoint(offset()), {2.f * r, 2.f * r}};
}

void CircleCollider2D::PlaceShape(const ShapePlacement& placement) {
    const float scale = std::max(std::fabs(placement.scale.x), std::fabs(placement.scale.y));
    _shape.m_p = physics_detail::ToB2(PlacedCenter(placement));
    // The floor keeps a radius above zero even when the scale is zero.
    _shape.m_radius = std::max(_radius * scale, kMinExtent);
}

void CircleCollider2D::CopyShapeInto(b2Shape& target) const {
    static_cast<b2CircleShape&>(target) = _shape;
}

}  // namespace engine
