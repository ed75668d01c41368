#pragma once
#include <cstdint>

#include "engine/core/Object.h"
#include "engine/math/Vec2.h"
#include "engine/render/Rect.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIBehaviour.h"
#include "engine/ui/UIEvent.h"

namespace engine::ui {

// A scroll view (Unity's ScrollRect): dragging moves `content`, a direct child of the viewport
// (the viewport defaults to this object's rectangle), through its anchored position. Past the
// content's edges the drag stretches like rubber and springs back (Elastic), stops (Clamped) or
// goes on (Unrestricted); after release the content glides on and slows down (inertia).
// onValueChanged reports the normalized position (0 at the left / bottom, 1 at the right / top)
// once per frame in which it changed. One pointer drags at a time.
class ScrollRect : public UIBehaviour, public PointerHandler {
  public:
    // Public so that the world can see the class takes part in the late-update pass.
    void LateUpdate() override;
    enum class MovementType : uint8_t { Unrestricted, Elastic, Clamped };

    RectTransform* content() const { return _content.Get(); }
    void SetContent(RectTransform* content) { _content = content; }
    RectTransform* viewport() const;
    void SetViewport(RectTransform* viewport) { _viewport = viewport; }

    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;  // seconds to spring back
    bool inertia = true;
    float decelerationRate = 0.135f;  // velocity kept after one second

    UIEvent<Vec2> onValueChanged;

    Vec2 velocity() const { return _velocity; }
    void SetVelocity(Vec2 v) { _velocity = v; }
    void StopMovement() { _velocity = {}; }
    bool dragging() const { return _dragging; }
    Vec2 normalizedPosition();
    void SetNormalizedPosition(Vec2 position);

    bool HandlesPointerEvent(PointerEventType type) const override;
    void OnPointerEvent(PointerEventType type, PointerEventData& data) override;

  protected:
    void OnDisable() override;
    // Movement while not dragged: by default inertia and the elastic return.
    virtual void UpdateMotion(float dt);
    // With onValueChanged.
    virtual void OnPositionChanged(Vec2 /*normalized*/) {}

    Vec2 contentPosition() const;
    void SetContentPosition(Vec2 position);
    void UpdateBounds();
    // What moving the content by `delta` needs added to stay within the viewport.
    Vec2 CalculateOffset(Vec2 delta) const;
    static float RubberDelta(float overStretching, float viewSize);
    static float SmoothDamp(float current, float target, float& velocity, float smoothTime,
                            float dt);

    Rect _viewBounds;
    Rect _contentBounds;
    Vec2 _velocity;
    bool _dragging = false;

  private:
    void SetNormalizedAxis(float value, int axis);

    Ref<RectTransform> _content;
    Ref<RectTransform> _viewport;
    int _dragPointer = -1;
    Vec2 _pointerStartLocal;
    Vec2 _contentStartPosition;
    Vec2 _prevPosition;
    Rect _prevViewBounds, _prevContentBounds;
    bool _hasPrev = false;
};

}  // namespace engine::ui
