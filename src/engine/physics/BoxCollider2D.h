#pragma once
#include <box2d/b2_polygon_shape.h>

#include "engine/physics/Collider2D.h"

namespace engine {

// An upright box of `size` (before the object's scale) centred on the offset.
class BoxCollider2D : public Collider2D {
  public:
    BoxCollider2D();
    Vec2 size() const { return _size; }
    void SetSize(Vec2 size);
    Bounds2D bounds() const override;

  protected:
    void PlaceShape(const ShapePlacement& placement) override;
    b2Shape& shape() override { return _shape; }
    void CopyShapeInto(b2Shape& target) const override;

  private:
    Vec2 _size{1.f, 1.f};
    b2PolygonShape _shape;
};

}  // namespace engine
