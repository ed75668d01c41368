#include "engine/render/TextMesh.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/render/Affine2D.h"
#include "engine/render/Font.h"

namespace engine {

const TextLayout& TextMesh::layout() {
    TextStyle style;
    style.size = static_cast<float>(fontSize > 0 ? fontSize : kDefaultFontSize);
    style.alignment = alignment;
    style.lineSpacing = lineSpacing;
    style.richText = richText;
    _layout.Update(font ? font : Font::Default(), text, style);
    return _layout;
}

Affine2D TextMesh::LayoutToLocal() {
    const TextLayout& l = layout();
    const int a = static_cast<int>(anchor);
    const float ax = static_cast<float>(a % 3) * 0.5f;  // left, centre, right
    const float ay = static_cast<float>(a / 3) * 0.5f;  // upper, middle, lower (layout y is down)
    const float k = characterSize * 0.1f;
    // Layout units to world units with y flipped up, the anchor point at the origin.
    return Affine2D::Scale({k, -k}) * Affine2D::Translation({-ax * l.width(), -ay * l.height()});
}

Rect TextMesh::localBounds() {
    const Affine2D m = LayoutToLocal();
    const Vec2 p0 = m.Apply({0.f, 0.f}), p1 = m.Apply({_layout.width(), _layout.height()});
    return Rect::MinMax({std::min(p0.x, p1.x), std::min(p0.y, p1.y)},
                        {std::max(p0.x, p1.x), std::max(p0.y, p1.y)});
}

void TextMesh::Draw(DrawList& list, const RenderContext&) {
    if (color.a <= 0.f && !list.recordTexts()) return;
    const Affine2D local = LayoutToLocal();
    list.AddText(_layout, Affine2D::FromTransform(transform()) * local, color, sortKey());
}

}  // namespace engine
