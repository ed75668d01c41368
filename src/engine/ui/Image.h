#pragma once
#include <cstdint>
#include <string_view>

#include "engine/ui/Graphic.h"

namespace engine {
struct Sprite;
}

namespace engine::ui {

// A sprite stretched over the object's rectangle and tinted by the colour; without a sprite, a
// solid rectangle of the colour.
class Image : public Graphic {
  public:
    enum class Type : uint8_t {
        Simple,  // the whole sprite over the rectangle
        Sliced,  // 9-slice: the sprite's borders keep their size, edges and centre stretch
        Filled,  // a part of the sprite, `fillAmount` along `fillMethod` from `fillOrigin`
    };
    enum class FillMethod : uint8_t { Horizontal, Vertical };
    // Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top.
    using FillOrigin = int;

    // Canvas units per sprite pixel at a sprite's own pixels-per-unit of 100.
    static constexpr float kReferencePixelsPerUnit = 100.f;

    const Sprite* sprite() const { return _sprite; }
    void SetSprite(const Sprite* sprite) { _sprite = sprite; }
    // Sprites::Get(path); keeps the current sprite when none is registered there.
    void SetSprite(std::string_view path);

    Type type() const { return _type; }
    void SetType(Type t) { _type = t; }
    FillMethod fillMethod() const { return _fillMethod; }
    void SetFillMethod(FillMethod m) { _fillMethod = m; }
    FillOrigin fillOrigin() const { return _fillOrigin; }
    void SetFillOrigin(FillOrigin o) { _fillOrigin = o; }
    float fillAmount() const { return _fillAmount; }
    void SetFillAmount(float f) { _fillAmount = f < 0.f ? 0.f : (f > 1.f ? 1.f : f); }
    // Simple and filled images keep the sprite's shape, centred in the rectangle.
    bool preserveAspect() const { return _preserveAspect; }
    void SetPreserveAspect(bool on) { _preserveAspect = on; }
    // Sliced borders are divided by this (2 draws them at half size).
    float pixelsPerUnitMultiplier() const { return _pixelsPerUnitMultiplier; }
    void SetPixelsPerUnitMultiplier(float m) { _pixelsPerUnitMultiplier = m > 0.f ? m : 1.f; }

    // The sprite's size in canvas units: pixel size × 100 / its pixels-per-unit; (0, 0) without.
    Vec2 nativeSize() const;
    // Sizes the rectangle to the native size, its anchors closing to anchorMin (as Unity).
    void SetNativeSize();

    void Draw(const UIDrawContext& context) override;

  private:
    Rect AspectFitted(const Rect& r) const;

    const Sprite* _sprite = nullptr;
    Type _type = Type::Simple;
    FillMethod _fillMethod = FillMethod::Horizontal;
    FillOrigin _fillOrigin = 0;
    float _fillAmount = 1.f;
    bool _preserveAspect = false;
    float _pixelsPerUnitMultiplier = 1.f;
};

}  // namespace engine::ui
