/*
 * Lays out rectangles from anchors, pivot, size delta and anchored position, and writes the result
 * to the Transform's local position. Layout is computed on demand: Resolve works from the topmost
 * RectTransform down to this one, as each size depends on the parent's. Setters resolve before and
 * after their change, so a position written directly to the Transform is taken over under the old
 * layout first. Parent lookups are cached until the parent or the global generation changes.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <typeinfo>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"

namespace engine::ui {
namespace {

// Bumped whenever a RectTransform appears or goes, so cached parent lookups notice.
uint32_t g_generation = 1;

Vec2 Mul(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }

}  // namespace

// Both constructor and destructor count, because a parent may gain or lose its RectTransform while
// the Transform pointer used as cache key stays the same.
RectTransform::RectTransform() { ++g_generation; }
RectTransform::~RectTransform() { ++g_generation; }

RectTransform* RectTransform::Create(std::string name, GameObject* parent) {
    GameObject* go = GameObject::Create(std::move(name), parent);
    return go->AddComponent<RectTransform>();
}

RectTransform* RectTransform::Create(std::string name, RectTransform* parent) {
    return Create(std::move(name), parent ? parent->gameObject() : nullptr);
}

RectTransform* RectTransform::Of(const GameObject* object) {
    if (!object) return nullptr;
    // Usually the first component; a type check is cheaper than a cast search.
    for (const auto& c : object->components()) {
        const Component& component = *c;
        if (typeid(component) == typeid(RectTransform)) return static_cast<RectTransform*>(c.get());
    }
    return nullptr;
}

RectTransform* RectTransform::Ensure(GameObject* object) {
    if (RectTransform* rt = Of(object)) return rt;
    return object->AddComponent<RectTransform>();
}

RectTransform* RectTransform::parentRect() const {
    // Only the direct parent is considered: under a plain Transform this is null, and layout and
    // canvas lookup stop there.
    const Transform* p = transform().parent();
    if (p != _parentKey || _parentGeneration != g_generation) {
        _parentKey = p;
        _parentGeneration = g_generation;
        _parent = p ? Of(p->gameObject()) : nullptr;
    }
    return _parent;
}

Canvas* RectTransform::canvas() const {
    for (const RectTransform* rt = this; rt; rt = rt->parentRect())
        if (rt->_canvas) return rt->_canvas;
    return nullptr;
}

Vec2 RectTransform::ParentSize(const RectTransform* parent) const {
    return parent ? parent->_size : Vec2{};
}

Vec2 RectTransform::ReferencePoint(const RectTransform* parent) const {
    if (!parent) return {};
    const Vec2 ps = parent->_size;
    const Vec2 parentMin = -Mul(parent->_pivot, ps);
    const Vec2 span = _anchorMax - _anchorMin;
    // The pivot's place within the anchor span, in the parent's local space. With a parent 720
    // wide and pivot 0.5, its left edge is -360; anchors 0 to 0.5 and own pivot 1 give -360 + 720
    // * 0.5 = 0.
    return parentMin + Mul(ps, _anchorMin + Mul(span, _pivot));
}

void RectTransform::ResolveAgainst(const RectTransform* parent) const {
    // Under a parent 720 wide, anchors 0 to 1 with a delta of -20 give a width of 700; equal
    // anchors give the delta alone.
    _size = Mul(_anchorMax - _anchorMin, ParentSize(parent)) + _sizeDelta;
    const Vec2 ref = ReferencePoint(parent);
    Transform& t = transform();
    const Vec2 local = t.localPosition();
    // A local position someone else wrote (or the one found at creation) becomes the anchored one.
    if (!_bound || !(local == _lastLocal)) {
        _bound = true;
        _anchoredPosition = local - ref;
    }
    const Vec2 wanted = ref + _anchoredPosition;
    if (!(wanted == local)) t.SetLocalPosition(wanted);
    // Remembered so that the next pass can tell this position from one written by someone else.
    _lastLocal = wanted;
}

Vec2 RectTransform::Resolve() const {
    const RectTransform* p = parentRect();
    // The parent goes first, since ResolveAgainst reads its stored size.
    if (p) p->Resolve();
    ResolveAgainst(p);
    return _size;
}

Vec2 RectTransform::anchoredPosition() const {
    Resolve();
    return _anchoredPosition;
}

void RectTransform::SetAnchoredPosition(Vec2 v) {
    // Without this first pass, the second could find an outside write to the local position and
    // replace the new value with it.
    Resolve();
    _anchoredPosition = v;
    Resolve();
}

void RectTransform::SetAnchorMin(Vec2 v) {
    // Anchored position and size delta keep their values, so changing an anchor can move and
    // resize the rectangle.
    Resolve();
    _anchorMin = v;
    Resolve();
}

void RectTransform::SetAnchorMax(Vec2 v) {
    Resolve();
    _anchorMax = v;
    Resolve();
}

void RectTransform::SetAnchors(Vec2 min, Vec2 max) {
    Resolve();
    _anchorMin = min;
    _anchorMax = max;
    Resolve();
}

void RectTransform::SetPivot(Vec2 v) {
    Resolve();
    _pivot = v;
    Resolve();
}

void RectTransform::SetSizeDelta(Vec2 v) {
    Resolve();
    _sizeDelta = v;
    Resolve();
}

// The rectangle's lower corner relative to the anchors' lower corner: a stretched rectangle with
// delta -20, pivot 0.5 and position 0 has offsets 10 and -10.
Vec2 RectTransform::offsetMin() const { return anchoredPosition() - Mul(_sizeDelta, _pivot); }

Vec2 RectTransform::offsetMax() const {
    return anchoredPosition() + Mul(_sizeDelta, Vec2{1.f, 1.f} - _pivot);
}

void RectTransform::SetOffsetMin(Vec2 v) {
    const Vec2 offset = v - offsetMin();
    const Vec2 size = _sizeDelta - offset;
    // Shrinking moves the pivot by its share, which keeps the upper corner still. From offsets 10
    // and -10 with pivot 0.5, a new minimum of 30 gives delta -40 and position 10; the maximum
    // stays -10.
    const Vec2 pos = anchoredPosition() + Mul(offset, Vec2{1.f, 1.f} - _pivot);
    _sizeDelta = size;
    SetAnchoredPosition(pos);
}

void RectTransform::SetOffsetMax(Vec2 v) {
    const Vec2 offset = v - offsetMax();
    const Vec2 size = _sizeDelta + offset;
    // Here the lower corner stays still, so the position moves by the pivot's share of the change.
    const Vec2 pos = anchoredPosition() + Mul(offset, _pivot);
    _sizeDelta = size;
    SetAnchoredPosition(pos);
}

void RectTransform::Stretch() {
    // Binds the position first; otherwise the last pass could overwrite the zero anchored
    // position.
    Resolve();
    _anchorMin = {0.f, 0.f};
    _anchorMax = {1.f, 1.f};
    _sizeDelta = {};
    _anchoredPosition = {};
    Resolve();
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    Resolve();
    const Vec2 ps = ParentSize(parentRect());
    // Takes off what the anchors already contribute: for size 300 under a parent 720 wide with
    // anchors 0.25 to 0.75, the delta is 300 - 360 = -60.
    if (axis == Axis::Horizontal)
        _sizeDelta.x = size - ps.x * (_anchorMax.x - _anchorMin.x);
    else
        _sizeDelta.y = size - ps.y * (_anchorMax.y - _anchorMin.y);
    Resolve();
}

Rect RectTransform::rect() const {
    const Vec2 s = Resolve();
    // The local origin is the pivot, so a width of 200 with pivot 0.5 runs from -100 to 100.
    return {-_pivot.x * s.x, -_pivot.y * s.y, s.x, s.y};
}

void RectTransform::GetWorldCorners(Vec2 (&corners)[4]) const {
    const Rect r = rect();
    const Transform& t = transform();
    // Clockwise from the bottom left, before any rotation or mirroring.
    corners[0] = t.TransformPoint({r.x, r.y});
    corners[1] = t.TransformPoint({r.x, r.yMax()});
    corners[2] = t.TransformPoint({r.xMax(), r.yMax()});
    corners[3] = t.TransformPoint({r.xMax(), r.y});
}

Rect RectTransform::worldRect() const {
    Vec2 c[4];
    GetWorldCorners(c);
    // The bounding box of the four corners, so a rotated rectangle gives a larger one.
    Vec2 lo = c[0], hi = c[0];
    for (const Vec2& p : c) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    return Rect::MinMax(lo, hi);
}

bool RectTransform::ContainsCanvasPoint(Vec2 canvasPoint) const {
    const Rect r = rect();
    // Testing in local space keeps the hit exact for rotated rectangles; edges are included.
    const Vec2 local = transform().InverseTransformPoint(canvasPoint);
    return local.x >= r.x && local.y >= r.y && local.x <= r.xMax() && local.y <= r.yMax();
}

}  // namespace engine::ui
