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

    float minValue() const { return minValue_; }
    float maxValue() const { return maxValue_; }
    void SetMinValue(float v);
    void SetMaxValue(float v);
    void SetRange(float min, float max);
    bool wholeNumbers() const { return wholeNumbers_; }
    void SetWholeNumbers(bool on);
    float value() const { return value_; }
    // Clamped to the range (and rounded with wholeNumbers); notifies when it changed.
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    float normalizedValue() const;
    void SetNormalizedValue(float t);
    Direction direction() const { return direction_; }
    void SetDirection(Direction d);

    // The fill spans [0, normalizedValue] of its parent along the direction (through its anchors,
    // or its fill amount when the fill is a filled Image). The handle's anchors sit at the value.
    RectTransform* fillRect() const { return fill_.Get(); }
    void SetFillRect(RectTransform* rt);
    RectTransform* handleRect() const { return handle_.Get(); }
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
        return direction_ == Direction::LeftToRight || direction_ == Direction::RightToLeft;
    }
    bool reversed() const {
        return direction_ == Direction::RightToLeft || direction_ == Direction::TopToBottom;
    }

    float minValue_ = 0.f;
    float maxValue_ = 1.f;
    float value_ = 0.f;
    bool wholeNumbers_ = false;
    Direction direction_ = Direction::LeftToRight;
    Ref<RectTransform> fill_;
    Ref<RectTransform> handle_;
};

}  // namespace engine::ui
