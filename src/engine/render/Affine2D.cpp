#include "engine/render/Affine2D.h"

#include "engine/core/Transform.h"

namespace engine {

Affine2D Affine2D::FromTransform(const Transform& t) {
    // The same composition as Transform::TransformPoint: each level scales, rotates, translates.
    Affine2D m = TRS(t.localPosition(), t.localRotation(), t.localScale());
    for (const Transform* p = t.parent(); p; p = p->parent())
        m = TRS(p->localPosition(), p->localRotation(), p->localScale()) * m;
    return m;
}

}  // namespace engine
