#include "engine/render/LineRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/render/Affine2D.h"

namespace engine {

void LineRenderer::Draw(DrawList& list, const RenderContext&) {
    if (_positions.size() < 2 || (startColor.a <= 0.f && endColor.a <= 0.f)) return;
    const Affine2D model =
        useWorldSpace ? Affine2D::Identity() : Affine2D::FromTransform(transform());
    list.AddPolyline(_positions.data(), positionCount(), startWidth * widthMultiplier,
                     endWidth * widthMultiplier, startColor, endColor, model, sortKey(), sprite);
}

}  // namespace engine
