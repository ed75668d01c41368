#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

void Slider::Awake() {
    Selectable::Awake();
    UpdateVisuals();
}

void Slider::OnEnable() { UpdateVisuals(); }

float Slider::Clamp(float v) const {
    v = std::clamp(v, std::min(minValue_, maxValue_), std::max(minValue_, maxValue_));
    return wholeNumbers_ ? std::round(v) : v;
}

void Slider::Set(float v, bool notify) {
    const float clamped = Clamp(v);
    if (clamped == value_) {
        UpdateVisuals();
        return;
    }
    value_ = clamped;
    UpdateVisuals();
    if (notify) onValueChanged.Invoke(value_);
}

void Slider::SetValue(float v) { Set(v, true); }
void Slider::SetValueWithoutNotify(float v) { Set(v, false); }

void Slider::SetMinValue(float v) {
    minValue_ = v;
    Set(value_, true);
}

void Slider::SetMaxValue(float v) {
    maxValue_ = v;
    Set(value_, true);
}

void Slider::SetRange(float min, float max) {
    minValue_ = min;
    maxValue_ = max;
    Set(value_, true);
}

void Slider::SetWholeNumbers(bool on) {
    wholeNumbers_ = on;
    Set(value_, true);
}

float Slider::normalizedValue() const {
    if (maxValue_ == minValue_) return 0.f;
    return std::clamp((value_ - minValue_) / (maxValue_ - minValue_), 0.f, 1.f);
}

void Slider::SetNormalizedValue(float t) { SetValue(minValue_ + (maxValue_ - minValue_) * t); }

void Slider::SetDirection(Direction d) {
    direction_ = d;
    UpdateVisuals();
}

void Slider::SetFillRect(RectTransform* rt) {
    fill_ = rt;
    UpdateVisuals();
}

void Slider::SetHandleRect(RectTransform* rt) {
    handle_ = rt;
    UpdateVisuals();
}

void Slider::UpdateVisuals() {
    const float t = normalizedValue();
    const int axis = horizontal() ? 0 : 1;
    auto span = [&](RectTransform* rt, float from, float to) {
        Vec2 lo = rt->anchorMin(), hi = rt->anchorMax();
        (axis == 0 ? lo.x : lo.y) = from;
        (axis == 0 ? hi.x : hi.y) = to;
        if (!(lo == rt->anchorMin()) || !(hi == rt->anchorMax())) rt->SetAnchors(lo, hi);
    };
    if (RectTransform* fill = fill_.Get()) {
        Image* image = fill->GetComponent<Image>();
        if (image && image->type() == Image::Type::Filled) {
            image->SetFillAmount(t);
            span(fill, 0.f, 1.f);
        } else if (reversed()) {
            span(fill, 1.f - t, 1.f);
        } else {
            span(fill, 0.f, t);
        }
    }
    if (RectTransform* handle = handle_.Get()) {
        const float at = reversed() ? 1.f - t : t;
        span(handle, at, at);
    }
}

bool Slider::HandlesPointerEvent(PointerEventType type) const {
    return type == PointerEventType::PointerDown || type == PointerEventType::PointerUp ||
           type == PointerEventType::InitializePotentialDrag || type == PointerEventType::Drag;
}

void Slider::SetFromPointer(Vec2 canvasPoint) {
    // The track is the fill's (or handle's) parent: the rectangle the value spans.
    RectTransform* track = nullptr;
    if (fill_) track = fill_->parentRect();
    if (!track && handle_) track = handle_->parentRect();
    if (!track) track = rectTransform();
    const Rect r = track->rect();
    const Vec2 local = track->transform().InverseTransformPoint(canvasPoint);
    float t = horizontal() ? (r.width > 0.f ? (local.x - r.x) / r.width : 0.f)
                           : (r.height > 0.f ? (local.y - r.y) / r.height : 0.f);
    t = std::clamp(t, 0.f, 1.f);
    if (reversed()) t = 1.f - t;
    SetNormalizedValue(t);
}

void Slider::OnPointerEvent(PointerEventType type, PointerEventData& data) {
    if (type == PointerEventType::PointerUp) {
        SetPressed(false);
        return;
    }
    if (!IsInteractable()) return;
    if (type == PointerEventType::PointerDown) SetPressed(true);
    if (type == PointerEventType::PointerDown || type == PointerEventType::Drag)
        SetFromPointer(data.position);
}

}  // namespace engine::ui
