#pragma once
#include <box2d/b2_circle_shape.h>

#include "engine/physics/Collider2D.h"

namespace engine {

// A circle; the larger of the object's two scale factors applies to the radius.
class CircleCollider2D : public Collider2D {
  public:
    float radius() const { return _radius; }
    void SetRadius(float radius);
    Bounds2D bounds() const override;

  protected:
    void PlaceShape(const ShapePlacement& placement) override;
    b2Shape& shape() override { return _shape; }
    void CopyShapeInto(b2Shape& target) const override;

  private:
    float _radius = 0.5f;
    b2CircleShape _shape;
};

}  // namespace engine
