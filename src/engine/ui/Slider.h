#pragma once
#include <cstdint>

#include "engine/core/Object.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine::ui {

// A value between minValue and maxValue shown by a fill rectangle (and an optional handle) that
// spans that fraction of its parent; pressing or dragging on it sets the value when interactable.
// Every change of the value (by code or by the pointer) runs onValueChanged with the new value.
class Slider : public Selectable {
  public:
    enum class Direction : uint8_t { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    float minValue() const { return _minValue; }
    float maxValue() const { return _maxValue; }
    void SetMinValue(float v);
    void SetMaxValue(float v);
    void SetRange(float min, float max);
    bool wholeNumbers() const { return _wholeNumbers; }
    void SetWholeNumbers(bool on);
    float value() const { return _value; }
    // Clamped to the range (and rounded with wholeNumbers); notifies when it changed.
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    float normalizedValue() const;
    void SetNormalizedValue(float t);
    Direction direction() const { return _direction; }
    void SetDirection(Direction d);

    // The fill spans [0, normalizedValue] of its parent along the direction (through its anchors,
    // or its fill amount when the fill is a filled Image). The handle's anchors sit at the value.
    RectTransform* fillRect() const { return _fill.Get(); }
    void SetFillRect(RectTransform* rt);
    RectTransform* handleRect() const { return _handle.Get(); }
    void SetHandleRect(RectTransform* rt);

    UIEvent<float> onValueChanged;

    bool HandlesPointerEvent(PointerEventType type) const override;
    void OnPointerEvent(PointerEventType type, PointerEventData& data) override;

  protected:
    void Awake() override;
    void OnEnable() override;

  private:
    float Clamp(float v) const;
    void Set(float v, bool notify);
    void UpdateVisuals();
    void SetFromPointer(Vec2 canvasPoint);
    bool horizontal() const {
        return _direction == Direction::LeftToRight || _direction == Direction::RightToLeft;
    }
    bool reversed() const {
        return _direction == Direction::RightToLeft || _direction == Direction::TopToBottom;
    }

    float _minValue = 0.f;
    float _maxValue = 1.f;
    float _value = 0.f;
    bool _wholeNumbers = false;
    Direction _direction = Direction::LeftToRight;
    Ref<RectTransform> _fill;
    Ref<RectTransform> _handle;
};

}  // namespace engine::ui
