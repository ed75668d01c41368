#pragma once
#include "engine/math/Color.h"
#include "engine/render/Affine2D.h"
#include "engine/render/DrawList.h"
#include "engine/ui/UIBehaviour.h"

namespace engine::ui {

// What a graphic needs to draw itself in the overlay pass.
struct UIDrawContext {
    DrawList* list = nullptr;
    Affine2D model;     // the object's local space to the overlay (canvas units)
    Rect rect;          // the object's rectangle, laid out, in its local space
    float alpha = 1.f;  // product of the canvas groups above
    SortKey key;        // the canvas's place in the overlay
};

// Something drawn by the UI in hierarchy order (parents before children, siblings in order),
// tinted by its colour and faded by the canvas groups above it. A raycast target takes pointer
// input over its rectangle. One graphic per object. Subclasses (images, texts, skeleton pictures)
// implement Draw.
class Graphic : public UIBehaviour {
  public:
    Color color() const { return _color; }
    void SetColor(Color c) { _color = c; }
    float alpha() const { return _color.a; }
    void SetAlpha(float a) { _color.a = a; }
    bool raycastTarget() const { return _raycastTarget; }
    void SetRaycastTarget(bool on) { _raycastTarget = on; }
    // A selectable's state tint (pressed, disabled), multiplied in when drawing.
    Color transitionTint() const { return _tint; }
    void SetTransitionTint(Color c) { _tint = c; }

    virtual void Draw(const UIDrawContext& context) = 0;
    // True when a pointer at `localPoint` (the object's local space) hits this graphic. Called by
    // the raycast walk, which has just laid the rectangle out.
    virtual bool Raycast(Vec2 localPoint) const;

  protected:
    void Awake() override;
    void OnDestroy() override;
    // The colour to draw with: colour × tint, alpha faded by the groups above.
    Color DrawColor(const UIDrawContext& context) const {
        Color c = _color * _tint;
        c.a *= context.alpha;
        return c;
    }

  private:
    Color _color = Color::White();
    Color _tint = Color::White();
    bool _raycastTarget = true;
};

}  // namespace engine::ui
