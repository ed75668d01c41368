/*
 * Turns pointer positions and code calls into one stored value and shows it through the anchors of
 * the fill and handle. Changes to the value, the range or the rounding go through Set, which
 * clamps, stores, updates the visuals and then notifies. Pointer input reaches it by way of
 * SetFromPointer and SetNormalizedValue. Direction matters only where a fraction meets the screen;
 * the stored value knows nothing of it.
 */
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
    // std::clamp needs its low bound first, so the two are ordered here: a range set as 10 to 0
    // clamps like 0 to 10.
    v = std::clamp(v, std::min(_minValue, _maxValue), std::max(_minValue, _maxValue));
    return _wholeNumbers ? std::round(v) : v;
}

void Slider::Set(float v, bool notify) {
    const float clamped = Clamp(v);
    // An unchanged value can still need new visuals, because the range may have moved: 5 in 0..10
    // is half, and after SetMaxValue(20) it is a quarter, with no event.
    if (clamped == _value) {
        UpdateVisuals();
        return;
    }
    // Stored and shown before the listeners run, so that a listener reading the slider sees the
    // new state, and one that sets the same value again ends in the branch above instead of
    // recursing.
    _value = clamped;
    UpdateVisuals();
    if (notify) onValueChanged.Invoke(_value);
}

void Slider::SetValue(float v) { Set(v, true); }
void Slider::SetValueWithoutNotify(float v) { Set(v, false); }

void Slider::SetMinValue(float v) {
    _minValue = v;
    Set(_value, true);
}

void Slider::SetMaxValue(float v) {
    _maxValue = v;
    Set(_value, true);
}

void Slider::SetRange(float min, float max) {
    _minValue = min;
    _maxValue = max;
    Set(_value, true);
}

void Slider::SetWholeNumbers(bool on) {
    _wholeNumbers = on;
    Set(_value, true);
}

float Slider::normalizedValue() const {
    // An empty range would divide by zero; it shows as 0. A descending range works as it is: 7.5
    // in 10..0 gives -2.5 / -10 = 0.25.
    if (_maxValue == _minValue) return 0.f;
    return std::clamp((_value - _minValue) / (_maxValue - _minValue), 0.f, 1.f);
}

// A fraction outside 0..1 is caught by the clamp in Set: 1.5 on a range of 0..10 asks for 15 and
// stores 10.
void Slider::SetNormalizedValue(float t) { SetValue(_minValue + (_maxValue - _minValue) * t); }

void Slider::SetDirection(Direction d) {
    _direction = d;
    UpdateVisuals();
}

void Slider::SetFillRect(RectTransform* rt) {
    _fill = rt;
    UpdateVisuals();
}

void Slider::SetHandleRect(RectTransform* rt) {
    _handle = rt;
    UpdateVisuals();
}

void Slider::UpdateVisuals() {
    const float t = normalizedValue();
    const int axis = horizontal() ? 0 : 1;
    // Moves only the anchors along the slider's axis and keeps those across it, so the thickness
    // set up for the fill or handle survives.
    auto span = [&](RectTransform* rt, float from, float to) {
        Vec2 lo = rt->anchorMin(), hi = rt->anchorMax();
        (axis == 0 ? lo.x : lo.y) = from;
        (axis == 0 ? hi.x : hi.y) = to;
        if (!(lo == rt->anchorMin()) || !(hi == rt->anchorMax())) rt->SetAnchors(lo, hi);
    };
    if (RectTransform* fill = _fill.Get()) {
        Image* image = fill->GetComponent<Image>();
        // A filled image shows the fraction itself, so its rectangle must cover the whole track;
        // shrinking the anchors too would apply the fraction twice.
        if (image && image->type() == Image::Type::Filled) {
            image->SetFillAmount(t);
            span(fill, 0.f, 1.f);
        } else if (reversed()) {
            // Reversed, the fill grows from the far end: a fraction of 0.25 spans 0.75 to 1.
            span(fill, 1.f - t, 1.f);
        } else {
            span(fill, 0.f, t);
        }
    }
    if (RectTransform* handle = _handle.Get()) {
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
    if (_fill) track = _fill->parentRect();
    if (!track && _handle) track = _handle->parentRect();
    if (!track) track = rectTransform();
    const Rect r = track->rect();
    const Vec2 local = track->transform().InverseTransformPoint(canvasPoint);
    // The rectangle is in the track's own space, so its left edge need not be 0: with x = -100 and
    // width 200, a local x of 50 gives 0.75, or 0.25 once reversed. A track without size gives 0
    // instead of dividing by zero.
    float t = horizontal() ? (r.width > 0.f ? (local.x - r.x) / r.width : 0.f)
                           : (r.height > 0.f ? (local.y - r.y) / r.height : 0.f);
    t = std::clamp(t, 0.f, 1.f);
    if (reversed()) t = 1.f - t;
    SetNormalizedValue(t);
}

void Slider::OnPointerEvent(PointerEventType type, PointerEventData& data) {
    // Handled before the interactable check, so that a slider disabled in the middle of a press
    // still drops its pressed state on release.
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
