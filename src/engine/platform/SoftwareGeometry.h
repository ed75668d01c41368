#pragma once
#include <vector>

#include "engine/math/Vec2.h"
#include "engine/render/Rect.h"
#include "engine/render/Vertex.h"

namespace engine {

// Keeps textured triangles within what SDL 2.26's software renderer can draw. It maps texels
// with 32-bit products of a triangle's doubled area (in half pixels) and the texel position
// of a corner, so a big triangle whose picture lies far into a large texture (a background
// scaled up from deep in an atlas page) samples wrong rows, or reads outside the texture and
// crashes. Such batches are cut along a fixed grid of tiles small enough for any texel
// position of the texture; cutting every triangle of the batch along the same lines keeps
// shared edges matched (no cracks where a cut triangle meets an uncut one).
class SoftwareGeometry {
  public:
    // Whether SDL's software renderer draws the triangle right as it is, worked out with its
    // own arithmetic: positions scaled by `scale` and truncated to pixels, texture
    // coordinates scaled to `texture` and truncated to texels.
    static bool Safe(const Vertex& a, const Vertex& b, const Vertex& c, SizeInt texture,
                     Vec2 scale);
    // The side of the grid's square tiles: every triangle within a tile is Safe.
    static float TileSize(SizeInt texture, Vec2 scale);

    // True when every triangle of `indices` (into `vertices`) is Safe: draw them as they are.
    bool AllSafe(const Vertex* vertices, const int* indices, int indexCount, SizeInt texture,
                 Vec2 scale) const;
    // The triangles cut along the tile grid and kept to `bounds` (window pixels), as a plain
    // triangle list in triangles(). Reuses its buffers: no allocation once they have grown.
    void Cut(const Vertex* vertices, const int* indices, int indexCount, SizeInt texture,
             Vec2 scale, RectInt bounds);
    const std::vector<Vertex>& triangles() const { return _out; }

  private:
    void CutTriangle(const Vertex (&corners)[3], float tile, RectInt bounds);
    std::vector<Vertex> _out;
};

}  // namespace engine
