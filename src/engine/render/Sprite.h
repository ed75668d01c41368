#pragma once
#include <string>

#include "engine/math/Vec2.h"
#include "engine/render/Rect.h"
#include "engine/render/Texture.h"

namespace engine {

// Borders of a 9-slice sprite in pixels: the corners keep their size, the edges stretch one
// way and the centre both ways.
struct SpriteBorder {
    float left = 0.f, bottom = 0.f, right = 0.f, top = 0.f;
    bool any() const { return left > 0.f || bottom > 0.f || right > 0.f || top > 0.f; }
};

// How a picture becomes a sprite.
struct SpriteSettings {
    Vec2 pivot{0.5f, 0.5f};       // normalised, from the bottom-left corner
    float pixelsPerUnit = 100.f;  // picture pixels per world unit
    SpriteBorder border;
};

// A region of a texture (usually an atlas page) drawn as a textured quad: its pixel size,
// pivot and pixels-per-unit give its size and placement in the object's local space.
struct Sprite {
    std::string name;
    TextureId texture = kNoTexture;
    RectInt rect;  // pixels on the texture, rows top to bottom
    Vec2 uvMin;    // texture coordinates of the top-left corner (textures never change size)
    Vec2 uvMax;    // ... and of the bottom-right corner
    Vec2 pivot{0.5f, 0.5f};
    float pixelsPerUnit = 100.f;
    SpriteBorder border;
    // Its place is reserved but its picture not made yet: drawing it makes it first
    // (Sprites::EnsurePicture).
    bool pending = false;

    int pixelWidth() const { return rect.width; }
    int pixelHeight() const { return rect.height; }
    // Size in world units at scale 1.
    Vec2 size() const {
        return {static_cast<float>(rect.width) / pixelsPerUnit,
                static_cast<float>(rect.height) / pixelsPerUnit};
    }
    // The quad in local units, the pivot at the origin.
    Rect localBounds() const {
        const Vec2 s = size();
        return {-pivot.x * s.x, -pivot.y * s.y, s.x, s.y};
    }
    void ApplySettings(const SpriteSettings& s) {
        pivot = s.pivot;
        pixelsPerUnit = s.pixelsPerUnit > 0.f ? s.pixelsPerUnit : 100.f;
        border = s.border;
    }
};

}  // namespace engine
