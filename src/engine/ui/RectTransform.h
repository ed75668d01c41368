#pragma once
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/math/Vec2.h"
#include "engine/render/Rect.h"

namespace engine {
class GameObject;
}

namespace engine::ui {

class Canvas;
class CanvasGroup;
class Graphic;
class RectMask2D;

// The rectangle of a UI object, laid out against its parent's rectangle as Unity's
// RectTransform: anchors (fractions of the parent's rectangle), a pivot (fraction of its own),
// sizeDelta (size beyond the anchors' span) and anchoredPosition (the pivot's offset from the
// anchors' reference point).
//
// It works together with the object's Transform: the transform's local position is kept equal to
// reference point + anchoredPosition, and a local position written directly (a tween of localY,
// SetParent keeping the world position) is taken over as the new anchoredPosition the next time
// the rectangle is read or laid out. Local scale and rotation apply around the pivot. Parent
// rectangles changing size move their children at the next layout (every drawn frame) or read.
//
// Canvas space: the overlay's reference units, origin at the bottom-left, y up; a root canvas
// covers (0, 0)..(canvas size: 720 × 1280 on a 9:16 screen) and its descendants' world positions
// are in that space.
class RectTransform final : public Component {
  public:
    enum class Axis : uint8_t { Horizontal, Vertical };

    RectTransform();
    ~RectTransform() override;

    // A new scene object with a RectTransform, under `parent` (local placement kept).
    static RectTransform* Create(std::string name, GameObject* parent = nullptr);
    static RectTransform* Create(std::string name, RectTransform* parent);
    // The object's RectTransform, or null.
    static RectTransform* Of(const GameObject* object);
    // The object's RectTransform, added when missing.
    static RectTransform* Ensure(GameObject* object);

    Vec2 anchorMin() const { return _anchorMin; }
    Vec2 anchorMax() const { return _anchorMax; }
    Vec2 pivot() const { return _pivot; }
    Vec2 sizeDelta() const { return _sizeDelta; }
    Vec2 anchoredPosition() const;
    void SetAnchorMin(Vec2 v);
    void SetAnchorMax(Vec2 v);
    void SetAnchors(Vec2 min, Vec2 max);
    void SetPivot(Vec2 v);
    void SetSizeDelta(Vec2 v);
    void SetAnchoredPosition(Vec2 v);
    void SetAnchoredX(float x) { SetAnchoredPosition({x, anchoredPosition().y}); }
    void SetAnchoredY(float y) { SetAnchoredPosition({anchoredPosition().x, y}); }
    // Edges relative to the anchors: lower-left and upper-right corners' offsets.
    Vec2 offsetMin() const;
    Vec2 offsetMax() const;
    void SetOffsetMin(Vec2 v);
    void SetOffsetMax(Vec2 v);

    // Fills the parent: anchors 0..1, no offsets.
    void Stretch();
    // Size along one axis without touching the anchors (sizeDelta absorbs the difference).
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    void SetSize(Vec2 size) {
        SetSizeWithCurrentAnchors(Axis::Horizontal, size.x);
        SetSizeWithCurrentAnchors(Axis::Vertical, size.y);
    }

    // The rectangle in local space (the pivot at the origin), before scale and rotation.
    Rect rect() const;
    Vec2 size() const { return rect().size(); }
    float width() const { return rect().width; }
    float height() const { return rect().height; }
    // Corners in canvas space: bottom-left, top-left, top-right, bottom-right.
    void GetWorldCorners(Vec2 (&corners)[4]) const;
    // Axis-aligned bounds of the world corners.
    Rect worldRect() const;
    // True when `canvasPoint` lies in the rectangle (scale and rotation included).
    bool ContainsCanvasPoint(Vec2 canvasPoint) const;

    RectTransform* parentRect() const;
    // The nearest Canvas at or above this object, or null.
    Canvas* canvas() const;

    // Components of this object the UI walks every frame (set by the components themselves).
    Graphic* graphic() const { return _graphic; }
    CanvasGroup* canvasGroup() const { return _group; }
    RectMask2D* rectMask() const { return _mask; }
    Canvas* ownCanvas() const { return _canvas; }

    // Brings this rectangle and its parents up to date; returns this rectangle's size.
    Vec2 Resolve() const;
    // Lays this rectangle out against an up-to-date parent (the per-frame walk, top down).
    void ResolveAgainst(const RectTransform* parent) const;
    // The rectangle as last laid out, without bringing it up to date.
    Rect laidOutRect() const {
        return {-_pivot.x * _size.x, -_pivot.y * _size.y, _size.x, _size.y};
    }

  private:
    friend class Canvas;
    friend class CanvasGroup;
    friend class Graphic;
    friend class RectMask2D;

    Vec2 ReferencePoint(const RectTransform* parent) const;
    Vec2 ParentSize(const RectTransform* parent) const;

    Vec2 _anchorMin{0.5f, 0.5f};
    Vec2 _anchorMax{0.5f, 0.5f};
    Vec2 _pivot{0.5f, 0.5f};
    Vec2 _sizeDelta{100.f, 100.f};
    // Layout state, refreshed by reads.
    mutable Vec2 _anchoredPosition{};
    mutable Vec2 _size{100.f, 100.f};
    mutable Vec2 _lastLocal{};  // the local position this rectangle last wrote
    mutable bool _bound = false;
    mutable const void* _parentKey = nullptr;
    mutable RectTransform* _parent = nullptr;
    mutable uint32_t _parentGeneration = 0;

    Graphic* _graphic = nullptr;
    CanvasGroup* _group = nullptr;
    RectMask2D* _mask = nullptr;
    Canvas* _canvas = nullptr;
};

}  // namespace engine::ui
