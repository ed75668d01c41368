#include "engine/render/SpriteRenderer.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/render/Affine2D.h"

namespace engine {

Rect SpriteRenderer::localBounds() const {
    if (!sprite) return {};
    if (drawMode == DrawMode::Sliced)
        return {-sprite->pivot.x * size.x, -sprite->pivot.y * size.y, size.x, size.y};
    return sprite->localBounds();
}

Rect SpriteRenderer::bounds() const {
    const Rect b = localBounds();
    const Affine2D m = Affine2D::FromTransform(transform());
    const Vec2 p[4] = {m.Apply(b.min()), m.Apply({b.xMax(), b.y}), m.Apply(b.max()),
                       m.Apply({b.x, b.yMax()})};
    Vec2 lo = p[0], hi = p[0];
    for (const Vec2& q : p) {
        lo = {std::min(lo.x, q.x), std::min(lo.y, q.y)};
        hi = {std::max(hi.x, q.x), std::max(hi.y, q.y)};
    }
    return Rect::MinMax(lo, hi);
}

void SpriteRenderer::Draw(DrawList& list, const RenderContext&) {
    if (!sprite || color.a <= 0.f) return;
    const Affine2D m = Affine2D::FromTransform(transform());
    if (drawMode == DrawMode::Sliced) {
        list.AddSlicedSprite(*sprite, localBounds(), m, color, sortKey(),
                             1.f / sprite->pixelsPerUnit);
        return;
    }
    list.AddSprite(*sprite, m, color, sortKey(), flipX, flipY);
}

}  // namespace engine
