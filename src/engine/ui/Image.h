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

    const Sprite* sprite() const { return sprite_; }
    void SetSprite(const Sprite* sprite) { sprite_ = sprite; }
    // Sprites::Get(path); keeps the current sprite when none is registered there.
    void SetSprite(std::string_view path);

    Type type() const { return type_; }
    void SetType(Type t) { type_ = t; }
    FillMethod fillMethod() const { return fillMethod_; }
    void SetFillMethod(FillMethod m) { fillMethod_ = m; }
    FillOrigin fillOrigin() const { return fillOrigin_; }
    void SetFillOrigin(FillOrigin o) { fillOrigin_ = o; }
    float fillAmount() const { return fillAmount_; }
    void SetFillAmount(float f) { fillAmount_ = f < 0.f ? 0.f : (f > 1.f ? 1.f : f); }
    // Simple and filled images keep the sprite's shape, centred in the rectangle.
    bool preserveAspect() const { return preserveAspect_; }
    void SetPreserveAspect(bool on) { preserveAspect_ = on; }
    // Sliced borders are divided by this (2 draws them at half size).
    float pixelsPerUnitMultiplier() const { return pixelsPerUnitMultiplier_; }
    void SetPixelsPerUnitMultiplier(float m) { pixelsPerUnitMultiplier_ = m > 0.f ? m : 1.f; }

    // The sprite's size in canvas units: pixel size × 100 / its pixels-per-unit; (0, 0) without.
    Vec2 nativeSize() const;
    // Sizes the rectangle to the native size, its anchors closing to anchorMin (as Unity).
    void SetNativeSize();

    void Draw(const UIDrawContext& context) override;

  private:
    Rect AspectFitted(const Rect& r) const;

    const Sprite* sprite_ = nullptr;
    Type type_ = Type::Simple;
    FillMethod fillMethod_ = FillMethod::Horizontal;
    FillOrigin fillOrigin_ = 0;
    float fillAmount_ = 1.f;
    bool preserveAspect_ = false;
    float pixelsPerUnitMultiplier_ = 1.f;
};

}  // namespace engine::ui
