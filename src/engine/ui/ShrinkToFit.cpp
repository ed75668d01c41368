/*
 * Fits the rectangle again whenever it is enabled, late-updated or given a new needed size. Apply
 * reads the parent's current size each time, so a resize is picked up by the next late update, and
 * the transform and size are written only when they differ.
 */
#include "engine/ui/ShrinkToFit.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

void ShrinkToFit::SetNeeded(Vec2 size) {
    _needed = size;
    Apply();
}

void ShrinkToFit::OnEnable() { Apply(); }

void ShrinkToFit::LateUpdate() { Apply(); }

void ShrinkToFit::Apply() {
    RectTransform* rt = rectTransform();
    const RectTransform* parent = rt->parentRect();
    if (!parent) return;
    const Vec2 room = parent->Resolve();
    float s = 1.f;
    // An axis with no need or no room sets no limit, so s stays above zero and can be divided by
    // below.
    if (_needed.x > 0.f && room.x > 0.f) s = std::min(s, room.x / _needed.x);
    if (_needed.y > 0.f && room.y > 0.f) s = std::min(s, room.y / _needed.y);
    _scale = s;
    Transform& t = transform();
    if (!(t.localScale() == Vec2{s, s})) t.SetLocalScale(s);
    // Stretched: the rectangle is the parent's size over the scale, so that, scaled, it is the
    // parent again.
    const Vec2 span = rt->anchorMax() - rt->anchorMin();
    // With room 600 and needed 800, s is 0.75 and the size delta 200: the rectangle is 800 wide
    // and draws as 600. An axis not stretched over the whole parent keeps its size delta.
    const Vec2 grow{span.x == 1.f ? room.x * (1.f / s - 1.f) : rt->sizeDelta().x,
                    span.y == 1.f ? room.y * (1.f / s - 1.f) : rt->sizeDelta().y};
    if (!(rt->sizeDelta() == grow)) rt->SetSizeDelta(grow);
}

}  // namespace engine::ui
