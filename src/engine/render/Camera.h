#pragma once
#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"
#include "engine/math/Vec2.h"
#include "engine/render/Affine2D.h"
#include "engine/render/Rect.h"

namespace engine {

// An orthographic camera looking down at the play field from its object's position. The
// screen it shows is Screen::width × Screen::height pixels (the viewport: the whole window, or
// its letterboxed part when the window's shape is outside the allowed range), so a camera sees
// orthographicSize world units above and below its centre and orthographicSize × aspect to
// each side: the height is fixed, the width follows the screen's shape. Shaking is a tween of its
// object's position.
class Camera : public Behaviour {
  public:
    float orthographicSize = 5.f;  // half the visible height, world units
    Color backgroundColor = Color::FromBytes(25, 25, 30);

    // The enabled camera tagged "MainCamera" in the current world, else the first enabled one.
    static Camera* main();

    float aspect() const;
    float pixelsPerUnit() const;  // screen pixels per world unit
    Rect visibleWorldRect() const;

    // Screen pixels: origin at the bottom-left of the viewport, y up.
    Vec2 WorldToScreenPoint(Vec2 world) const;
    Vec2 ScreenToWorldPoint(Vec2 screen) const;

    // The same maths for an explicit camera position, size and screen.
    static Vec2 WorldToScreen(Vec2 world, Vec2 cameraPosition, float orthographicSize,
                              SizeInt screen);
    static Vec2 ScreenToWorld(Vec2 screenPoint, Vec2 cameraPosition, float orthographicSize,
                              SizeInt screen);
    // World units to window pixels for a viewport placed in the window (rows top to bottom).
    static Affine2D WorldToWindow(Vec2 cameraPosition, float orthographicSize,
                                  const RectInt& viewport);

  protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
