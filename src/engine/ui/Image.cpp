/*
 * Turns a sprite, a tint and a rectangle into draw-list calls. Draw takes the colour first, then
 * falls back to a plain rectangle without a sprite, or branches on the type. Simple and filled
 * images pass their rectangle through AspectFitted, while sliced ones use it whole. SetNativeSize
 * applies nativeSize to the RectTransform.
 */
#include "engine/ui/Image.h"

#include "engine/render/Sprite.h"
#include "engine/render/Sprites.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

void Image::SetSprite(std::string_view path) {
    if (const Sprite* s = Sprites::Get(path)) _sprite = s;
}

Vec2 Image::nativeSize() const {
    if (!_sprite) return {};
    // At 50 pixels per unit k is 2, so a 64 × 32 pixel sprite measures 128 × 64.
    const float k = kReferencePixelsPerUnit / _sprite->pixelsPerUnit;
    return {static_cast<float>(_sprite->pixelWidth()) * k,
            static_cast<float>(_sprite->pixelHeight()) * k};
}

void Image::SetNativeSize() {
    if (!_sprite) return;
    RectTransform* rt = rectTransform();
    // With the anchors at one point their span is zero, so sizeDelta alone gives the size.
    rt->SetAnchorMax(rt->anchorMin());
    rt->SetSizeDelta(nativeSize());
}

Rect Image::AspectFitted(const Rect& r) const {
    // Both heights are divisors below, so zero or less returns the rectangle unchanged.
    if (!_preserveAspect || !_sprite || _sprite->pixelHeight() <= 0 || r.height <= 0.f) return r;
    const float spriteAspect =
        static_cast<float>(_sprite->pixelWidth()) / static_cast<float>(_sprite->pixelHeight());
    const float rectAspect = r.width / r.height;
    // A 200 × 100 sprite in a 100 × 100 rectangle has aspect 2 against 1: full width, height 50,
    // moved up 25.
    if (spriteAspect > rectAspect) {
        const float h = r.width / spriteAspect;
        return {r.x, r.y + (r.height - h) * 0.5f, r.width, h};
    }
    const float w = r.height * spriteAspect;
    return {r.x + (r.width - w) * 0.5f, r.y, w, r.height};
}

void Image::Draw(const UIDrawContext& context) {
    const Color c = DrawColor(context);
    if (c.a <= 0.f) return;
    DrawList& list = *context.list;
    const Rect& r = context.rect;
    if (!_sprite) {
        list.AddRect(r, context.model, c, context.key);
        return;
    }
    switch (_type) {
        case Type::Simple:
            list.AddSprite(*_sprite, AspectFitted(r), context.model, c, context.key);
            return;
        case Type::Sliced: {
            const float unitsPerPixel =
                kReferencePixelsPerUnit / _sprite->pixelsPerUnit / _pixelsPerUnitMultiplier;
            list.AddSlicedSprite(*_sprite, r, context.model, c, context.key, unitsPerPixel);
            return;
        }
        case Type::Filled: {
            if (_fillAmount <= 0.f) return;
            // Must stay ahead of the reads of uvMin, uvMax and texture, which this branch passes
            // on itself.
            Sprites::EnsurePicture(*_sprite);
            const Rect f = AspectFitted(r);
            // Texture coordinates: uvMin is the sprite's top-left corner, uvMax its bottom-right.
            float x0 = f.x, x1 = f.xMax(), y0 = f.y, y1 = f.yMax();
            float u0 = _sprite->uvMin.x, u1 = _sprite->uvMax.x;
            float vBottom = _sprite->uvMax.y, vTop = _sprite->uvMin.y;
            const float a = _fillAmount;
            if (_fillMethod == FillMethod::Horizontal) {
                // Any origin other than 0 counts as the far end.
                if (_fillOrigin == 0) {
                    x1 = x0 + f.width * a;
                    u1 = u0 + (u1 - u0) * a;
                } else {
                    // Position and u shrink by the same fraction, so the picture is cropped, not
                    // squeezed: width 200 at 0.25 keeps the right 50.
                    x0 = x1 - f.width * a;
                    u0 = u1 - (u1 - u0) * a;
                }
            } else if (_fillOrigin == 0) {
                y1 = y0 + f.height * a;
                vTop = vBottom + (vTop - vBottom) * a;
            } else {
                y0 = y1 - f.height * a;
                vBottom = vTop + (vBottom - vTop) * a;
            }
            const Vec2 corners[4] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
            // Same order as corners, from bottom-left; v runs downward, so the bottom takes
            // uvMax.y.
            const Vec2 uvs[4] = {{u0, vBottom}, {u1, vBottom}, {u1, vTop}, {u0, vTop}};
            list.AddQuad(_sprite->texture, corners, uvs, c, context.model, context.key);
            return;
        }
    }
}

}  // namespace engine::ui
