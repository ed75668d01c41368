/*
 * Moves a content rectangle under a viewport by writing its anchored position, from drags, from
 * leftover velocity and from requests for a normalized position. Pointer events place the content
 * directly while one pointer drags; LateUpdate then refreshes the bounds, runs UpdateMotion if
 * nothing drags, estimates the velocity if something does, and reports a change. CalculateOffset
 * relies on the bounds cached by UpdateBounds, both in the viewport's space, so they have to be
 * fresh before it is called.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {
namespace {

float& Axis(Vec2& v, int axis) { return axis == 0 ? v.x : v.y; }
float Axis(const Vec2& v, int axis) { return axis == 0 ? v.x : v.y; }

}  // namespace

RectTransform* ScrollRect::viewport() const {
    if (RectTransform* v = _viewport.Get()) return v;
    return rectTransform();
}

Vec2 ScrollRect::contentPosition() const {
    const RectTransform* c = _content.Get();
    return c ? c->anchoredPosition() : Vec2{};
}

// A switched-off axis keeps its present coordinate, whatever the caller asks for. The bounds are
// measured again after a move because CalculateOffset works from the cached ones.
void ScrollRect::SetContentPosition(Vec2 position) {
    RectTransform* c = _content.Get();
    if (!c) return;
    const Vec2 now = c->anchoredPosition();
    if (!horizontal) position.x = now.x;
    if (!vertical) position.y = now.y;
    if (position == now) return;
    c->SetAnchoredPosition(position);
    UpdateBounds();
}

void ScrollRect::UpdateBounds() {
    RectTransform* view = viewport();
    RectTransform* c = _content.Get();
    _viewBounds = view->rect();
    if (!c) {
        _contentBounds = {};
        return;
    }
    // The content's corners in the viewport's space.
    Vec2 corners[4];
    c->GetWorldCorners(corners);
    const Transform& vt = view->transform();
    Vec2 lo = vt.InverseTransformPoint(corners[0]), hi = lo;
    for (const Vec2& w : corners) {
        const Vec2 p = vt.InverseTransformPoint(w);
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    // Content smaller than the view counts as view-sized, around its pivot.
    const Vec2 pivot = c->pivot();
    for (int axis = 0; axis < 2; ++axis) {
        const float excess = Axis(_viewBounds.size(), axis) - (Axis(hi, axis) - Axis(lo, axis));
        // The pivot decides which side gets the padding: content 300 high in a view of 500 with
        // pivot y 1 has 200 added below and nothing above.
        if (excess > 0.f) {
            Axis(lo, axis) -= excess * Axis(pivot, axis);
            Axis(hi, axis) += excess * (1.f - Axis(pivot, axis));
        }
    }
    _contentBounds = Rect::MinMax(lo, hi);
}

// UpdateBounds makes the content at least view-sized, so at most one edge per axis can be inside
// the view. With the view at 0..500 and content at 0..800, a delta of 30 puts the left edge at 30
// and gives an offset of -30.
Vec2 ScrollRect::CalculateOffset(Vec2 delta) const {
    Vec2 offset{};
    if (movementType == MovementType::Unrestricted) return offset;
    Vec2 lo = _contentBounds.min() + delta, hi = _contentBounds.max() + delta;
    const Vec2 vlo = _viewBounds.min(), vhi = _viewBounds.max();
    if (horizontal) {
        if (lo.x > vlo.x)
            offset.x = vlo.x - lo.x;
        else if (hi.x < vhi.x)
            offset.x = vhi.x - hi.x;
    }
    if (vertical) {
        if (hi.y < vhi.y)
            offset.y = vhi.y - hi.y;
        else if (lo.y > vlo.y)
            offset.y = vlo.y - lo.y;
    }
    return offset;
}

// Turns an overshoot into a shorter one of the same sign that stays below viewSize. An overshoot
// of 100 in a view of 500 gives (1 - 1 / 1.11) * 500, about 49.5.
float ScrollRect::RubberDelta(float overStretching, float viewSize) {
    if (viewSize <= 0.f) return 0.f;
    return (1.f - 1.f / (std::fabs(overStretching) * 0.55f / viewSize + 1.f)) * viewSize *
           (overStretching < 0.f ? -1.f : 1.f);
}

float ScrollRect::SmoothDamp(float current, float target, float& velocity, float smoothTime,
                             float dt) {
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.f / smoothTime;
    const float x = omega * dt;
    // Approximates exp(-x) by a fraction that stays between 0 and 1, so a long frame cannot make
    // the step diverge.
    const float e = 1.f / (1.f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * e;
    float output = target + (change + temp) * e;
    // Never overshoot.
    if ((target - current > 0.f) == (output > target)) {
        output = target;
        velocity = dt > 0.f ? (output - target) / dt : 0.f;
    }
    return output;
}

Vec2 ScrollRect::normalizedPosition() {
    UpdateBounds();
    Vec2 n{};
    for (int axis = 0; axis < 2; ++axis) {
        const float hidden = Axis(_contentBounds.size(), axis) - Axis(_viewBounds.size(), axis);
        const float vmin = Axis(_viewBounds.min(), axis), cmin = Axis(_contentBounds.min(), axis);
        // With the view at 0..500 and content at -150..650, 300 units are hidden and the result is
        // 150 / 300 = 0.5. With nothing hidden there is no range to divide by, so the answer is
        // one of the two ends.
        Axis(n, axis) = hidden > 0.f ? (vmin - cmin) / hidden : (vmin > cmin ? 1.f : 0.f);
    }
    return n;
}

void ScrollRect::SetNormalizedAxis(float value, int axis) {
    UpdateBounds();
    const float hidden = Axis(_contentBounds.size(), axis) - Axis(_viewBounds.size(), axis);
    // The inverse of normalizedPosition: the content's low edge belongs value * hidden below the
    // view's. The value is not clamped, so one outside 0..1 can move the content past its edge.
    const float wantedMin = Axis(_viewBounds.min(), axis) - value * hidden;
    Vec2 p = contentPosition();
    Axis(p, axis) += wantedMin - Axis(_contentBounds.min(), axis);
    SetContentPosition(p);
}

void ScrollRect::SetNormalizedPosition(Vec2 position) {
    SetNormalizedAxis(position.x, 0);
    SetNormalizedAxis(position.y, 1);
}

bool ScrollRect::HandlesPointerEvent(PointerEventType type) const {
    return type == PointerEventType::InitializePotentialDrag ||
           type == PointerEventType::BeginDrag || type == PointerEventType::Drag ||
           type == PointerEventType::EndDrag;
}

void ScrollRect::OnPointerEvent(PointerEventType type, PointerEventData& data) {
    if (!_content) return;
    switch (type) {
        case PointerEventType::InitializePotentialDrag:
            // A touch stops a glide, unless a drag is already running.
            if (!_dragging) _velocity = {};
            return;
        case PointerEventType::BeginDrag: {
            if (_dragging) return;
            _dragging = true;
            _dragPointer = data.pointerId;
            UpdateBounds();
            // From the press, so the distance that made it a drag is not lost.
            _pointerStartLocal = viewport()->transform().InverseTransformPoint(data.pressPosition);
            _contentStartPosition = contentPosition();
            return;
        }
        case PointerEventType::Drag: {
            if (!_dragging || data.pointerId != _dragPointer) return;
            UpdateBounds();
            const Vec2 local = viewport()->transform().InverseTransformPoint(data.position);
            // Measured from the start of the drag, not from the last event, so the rubber
            // shortening below is not applied on top of itself.
            Vec2 position = _contentStartPosition + (local - _pointerStartLocal);
            const Vec2 offset = CalculateOffset(position - contentPosition());
            // First back to the edge, which is all Clamped needs; Elastic then lets part of the
            // overshoot through again.
            position += offset;
            if (movementType == MovementType::Elastic) {
                if (offset.x != 0.f) position.x -= RubberDelta(offset.x, _viewBounds.width);
                if (offset.y != 0.f) position.y -= RubberDelta(offset.y, _viewBounds.height);
            }
            SetContentPosition(position);
            return;
        }
        case PointerEventType::EndDrag:
            if (data.pointerId != _dragPointer) return;
            _dragging = false;
            _dragPointer = -1;
            return;
        default:
            return;
    }
}

void ScrollRect::OnDisable() {
    _dragging = false;
    _dragPointer = -1;
    _velocity = {};
}

void ScrollRect::UpdateMotion(float dt) {
    const Vec2 offset = CalculateOffset({});
    if (offset == Vec2{} && _velocity == Vec2{}) return;
    Vec2 position = contentPosition();
    for (int axis = 0; axis < 2; ++axis) {
        float& v = Axis(_velocity, axis);
        if (movementType == MovementType::Elastic && Axis(offset, axis) != 0.f) {
            const float now = Axis(position, axis);
            Axis(position, axis) = SmoothDamp(now, now + Axis(offset, axis), v, elasticity, dt);
            if (std::fabs(v) < 1.f) v = 0.f;
        } else if (inertia) {
            // Raising the rate to dt makes the slowdown independent of the frame rate: at 0.135, a
            // speed of 1000 drops to 135 after one second, in however many frames.
            v *= std::pow(decelerationRate, dt);
            // The decay alone only gets close to zero; the cut-off lets the early return above
            // take effect.
            if (std::fabs(v) < 1.f) v = 0.f;
            Axis(position, axis) += v * dt;
        } else {
            v = 0.f;
        }
    }
    if (movementType == MovementType::Clamped)
        position += CalculateOffset(position - contentPosition());
    SetContentPosition(position);
}

void ScrollRect::LateUpdate() {
    if (!_content) return;
    UpdateBounds();
    const float dt = Time::unscaledDeltaTime;
    if (dt > 0.f) {
        if (!_dragging) UpdateMotion(dt);
        if (_dragging && inertia) {
            // _prevPosition still holds the last frame's position here, as it is updated further
            // down. The blend takes about a sixth of the new value at 60 frames per second, and
            // all of it once a frame lasts 0.1 seconds or more.
            const Vec2 fresh = (contentPosition() - _prevPosition) / dt;
            _velocity = Vec2::Lerp(_velocity, fresh, std::min(1.f, dt * 10.f));
        }
    }
    const Vec2 position = contentPosition();
    if (!_hasPrev || !(_viewBounds == _prevViewBounds) || !(_contentBounds == _prevContentBounds) ||
        !(position == _prevPosition)) {
        const bool first = !_hasPrev;
        _hasPrev = true;
        // Stored before the callbacks run, so a listener that moves the content has that move
        // reported in the next frame.
        _prevViewBounds = _viewBounds;
        _prevContentBounds = _contentBounds;
        _prevPosition = position;
        // The first frame only records where things are.
        if (!first) {
            const Vec2 n = normalizedPosition();
            onValueChanged.Invoke(n);
            OnPositionChanged(n);
        }
    }
}

}  // namespace engine::ui
