/*
 * Turns a box size into a Box2D polygon in the frame of a ShapePlacement, and into a world-space
 * bounding box. The bounds come from the object's transform on each call, not from the polygon, so
 * they do not need the collider to be attached.
 */
#include "engine/physics/BoxCollider2D.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"

namespace engine {

BoxCollider2D::BoxCollider2D() { _shape.SetAsBox(0.5f, 0.5f); }

void BoxCollider2D::SetSize(Vec2 size) {
    _size = size;
    GeometryChanged();
}

Bounds2D BoxCollider2D::bounds() const {
    const Transform& t = transform();
    const Vec2 h = _size * 0.5f;
    const Vec2 o = offset();
    Vec2 lo{0.f, 0.f}, hi{0.f, 0.f};
    // The two bits of i pick the signs: 1 is right-bottom, 2 is left-top. A turned box can have
    // its extremes at any corner.
    for (int i = 0; i < 4; ++i) {
        const Vec2 corner{o.x + ((i & 1) ? h.x : -h.x), o.y + ((i & 2) ? h.y : -h.y)};
        const Vec2 w = t.TransformPoint(corner);
        if (i == 0) {
            lo = hi = w;
        } else {
            lo = {std::min(lo.x, w.x), std::min(lo.y, w.y)};
            hi = {std::max(hi.x, w.x), std::max(hi.y, w.y)};
        }
    }
    return {(lo + hi) * 0.5f, hi - lo};
}

void BoxCollider2D::PlaceShape(const ShapePlacement& placement) {
    // A mirrored object has negative scale, hence fabs; the floor keeps a zero size from giving a
    // flat polygon.
    const float hx = std::max(std::fabs(_size.x * placement.scale.x) * 0.5f, kMinExtent);
    const float hy = std::max(std::fabs(_size.y * placement.scale.y) * 0.5f, kMinExtent);
    _shape.SetAsBox(hx, hy, physics_detail::ToB2(PlacedCenter(placement)),
                    placement.rotation * physics_detail::kDegToRad);
}

void BoxCollider2D::CopyShapeInto(b2Shape& target) const {
    static_cast<b2PolygonShape&>(target) = _shape;
}

}  // namespace engine
