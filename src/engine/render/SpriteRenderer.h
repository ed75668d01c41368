#pragma once
#include "engine/math/Color.h"
#include "engine/render/Rect.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace engine {

// Draws a sprite as a textured, tinted quad under its object's transform (rotation and scale
// included). Sliced mode stretches a 9-slice sprite over `size` keeping its borders.
class SpriteRenderer : public Renderer {
  public:
    enum class DrawMode { Simple, Sliced };

    const Sprite* sprite = nullptr;
    Color color = Color::White();
    bool flipX = false;
    bool flipY = false;
    DrawMode drawMode = DrawMode::Simple;
    Vec2 size{1.f, 1.f};  // world units, Sliced mode only

    // The quad in the object's local space.
    Rect localBounds() const;
    // The axis-aligned box around the drawn quad in world space.
    Rect bounds() const;

    void Draw(DrawList& list, const RenderContext& context) override;
};

}  // namespace engine
