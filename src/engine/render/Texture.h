#pragma once
#include <cstdint>

#include "engine/math/Vec2.h"
#include "engine/render/Image.h"
#include "engine/render/Rect.h"

namespace engine {

// Names a texture in the process-wide registry. 0 is "no texture": geometry drawn with it takes
// the white texel of whatever texture its batch uses, so solid shapes never break a batch.
using TextureId = uint32_t;
inline constexpr TextureId kNoTexture = 0;

// The CPU side of every texture. Content writes pixels here and marks what changed; each
// backend keeps its own GPU copy and uploads only the regions changed since its last upload.
// A texture keeps its size for life, so texture coordinates worked out once (sprites, glyph
// quads, vertices already in a draw list) stay right; a texture that fills up over time
// (an atlas page) stores only its first rows and adds rows as they are written.
class Textures {
  public:
    // A transparent texture of the given size. `smooth` asks for linear filtering.
    static TextureId Create(int width, int height, bool smooth = true);
    static TextureId Create(Image image, bool smooth = true);
    // A transparent texture of the given size whose pixels are stored only down to
    // `storedRows` (see StoreRows): memory for what is written, coordinates of the full size.
    // On the desktop the room for all rows is reserved at once, so that stored rows never move.
    static TextureId CreateLazy(int width, int height, int storedRows, bool smooth = true);
    // Frees the pixels; backends drop their copies when they next see it.
    static void Release(TextureId id);

    static bool Valid(TextureId id);
    // The stored rows: as tall as Size unless made by CreateLazy, whose rows below the
    // image are transparent.
    static const Image& Pixels(TextureId id);
    // Write access to the stored rows; call MarkChanged with the region written afterwards.
    static Image& MutablePixels(TextureId id);
    static void MarkChanged(TextureId id, RectInt region);
    // Stores at least the first `rows` rows (up to the height), keeping the pixels. Neither
    // the size nor any texture coordinate changes, but earlier MutablePixels references die.
    static void StoreRows(TextureId id, int rows);
    static SizeInt Size(TextureId id);
    static bool Smooth(TextureId id);
    // Texture coordinates of a pixel position.
    static Vec2 Uv(TextureId id, Vec2 pixel);

    // Grows with every change; a backend compares it with the version it uploaded.
    static uint32_t Version(TextureId id);
    // The region changed after `version` (all stored rows when the history is too short).
    static RectInt ChangedSince(TextureId id, uint32_t version);

    // An opaque white texel (its centre in pixels), when the texture has one (atlas pages do);
    // SolidTexel gives its texture coordinates.
    static void SetSolidTexel(TextureId id, Vec2 pixel);
    static bool HasSolidTexel(TextureId id);
    static Vec2 SolidTexel(TextureId id);

    // A small white texture: what solid geometry uses when nothing else is drawn with it.
    static TextureId White();
    static int Count();
};

}  // namespace engine
