#include "engine/platform/SoftwareGeometry.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace engine {
namespace {

// SDL keeps positions in half pixels (one fixed-point bit) and multiplies the doubled area
// by a texel position in an int. Half of INT32_MAX leaves room for its rounding steps.
constexpr int64_t kProductLimit = int64_t{1} << 30;
// Its edge functions multiply position differences across the triangle's bounding box.
constexpr int64_t kBoxLimit = int64_t{1} << 29;
// Positions beyond this would not even convert to SDL's ints.
constexpr float kPositionLimit = 1 << 24;

struct Fixed {
    int64_t x, y;
};

// What SDL makes of a vertex position: truncated to pixels, then to half pixels.
bool ToFixed(Vec2 p, Vec2 scale, Fixed& out) {
    const float x = p.x * scale.x, y = p.y * scale.y;
    if (!(std::fabs(x) < kPositionLimit && std::fabs(y) < kPositionLimit)) return false;
    out = {int64_t{static_cast<int>(x)} * 2, int64_t{static_cast<int>(y)} * 2};
    return true;
}

// The texel SDL samples at a corner (texture coordinates scaled in float, truncated).
int64_t LargestTexel(Vec2 uv, SizeInt texture) {
    const float u = uv.x * static_cast<float>(texture.width);
    const float v = uv.y * static_cast<float>(texture.height);
    if (!(std::fabs(u) < kPositionLimit && std::fabs(v) < kPositionLimit)) return kProductLimit;
    return std::max(std::llabs(static_cast<int>(u)), std::llabs(static_cast<int>(v)));
}

uint8_t LerpByte(uint32_t a, uint32_t b, int shift, float t) {
    const float x = static_cast<float>((a >> shift) & 0xFF),
                y = static_cast<float>((b >> shift) & 0xFF);
    return static_cast<uint8_t>(std::clamp(x + (y - x) * t, 0.f, 255.f) + 0.5f);
}

// The point where the edge crosses coordinate `axis` = `at`. Worked out from the edge's
// lesser end whichever way it is walked, so that the two triangles sharing the edge make
// the very same vertex.
Vertex Cross(const Vertex& p, const Vertex& q, int axis, float at) {
    const bool pFirst = p.position.x < q.position.x ||
                        (p.position.x == q.position.x && p.position.y <= q.position.y);
    const Vertex& a = pFirst ? p : q;
    const Vertex& b = pFirst ? q : p;
    const float a0 = axis == 0 ? a.position.x : a.position.y;
    const float b0 = axis == 0 ? b.position.x : b.position.y;
    const float t = b0 != a0 ? (at - a0) / (b0 - a0) : 0.f;
    Vertex v;
    v.position = a.position + (b.position - a.position) * t;
    (axis == 0 ? v.position.x : v.position.y) = at;
    v.uv = a.uv + (b.uv - a.uv) * t;
    v.color = LerpByte(a.color, b.color, 0, t) | (uint32_t{LerpByte(a.color, b.color, 8, t)} << 8) |
              (uint32_t{LerpByte(a.color, b.color, 16, t)} << 16) |
              (uint32_t{LerpByte(a.color, b.color, 24, t)} << 24);
    return v;
}

// Clips a convex polygon to one side of a line (Sutherland–Hodgman): keeps coordinate
// `axis` >= at (keepAbove) or <= at.
int ClipPolygon(const Vertex* in, int n, Vertex* out, int axis, float at, bool keepAbove) {
    auto inside = [&](const Vertex& v) {
        const float c = axis == 0 ? v.position.x : v.position.y;
        return keepAbove ? c >= at : c <= at;
    };
    int m = 0;
    for (int i = 0; i < n; ++i) {
        const Vertex& cur = in[i];
        const Vertex& next = in[(i + 1) % n];
        const bool curIn = inside(cur), nextIn = inside(next);
        if (curIn) out[m++] = cur;
        if (curIn != nextIn) out[m++] = Cross(cur, next, axis, at);
    }
    return m;
}

}  // namespace

bool SoftwareGeometry::Safe(const Vertex& a, const Vertex& b, const Vertex& c, SizeInt texture,
                            Vec2 scale) {
    Fixed p[3];
    if (!ToFixed(a.position, scale, p[0]) || !ToFixed(b.position, scale, p[1]) ||
        !ToFixed(c.position, scale, p[2]))
        return false;
    const int64_t area =
        std::llabs((p[1].x - p[0].x) * (p[2].y - p[0].y) - (p[1].y - p[0].y) * (p[2].x - p[0].x));
    if (area == 0) return true;  // nothing drawn
    const int64_t boxW = std::max({p[0].x, p[1].x, p[2].x}) - std::min({p[0].x, p[1].x, p[2].x});
    const int64_t boxH = std::max({p[0].y, p[1].y, p[2].y}) - std::min({p[0].y, p[1].y, p[2].y});
    if (boxW * boxH > kBoxLimit) return false;
    const int64_t texel = std::max(
        {LargestTexel(a.uv, texture), LargestTexel(b.uv, texture), LargestTexel(c.uv, texture)});
    return area * (texel + 1) <= kProductLimit;
}

float SoftwareGeometry::TileSize(SizeInt texture, Vec2 scale) {
    // A triangle within a tile of side L (in SDL's pixels) has a doubled area of at most
    // (2L)² half pixels squared, and texels reach the texture's larger side.
    const int64_t texel = std::max(texture.width, texture.height) + 1;
    int64_t side = 256;
    while (side > 8 && 4 * side * side * texel > kProductLimit) side /= 2;
    const float s = std::max({std::fabs(scale.x), std::fabs(scale.y), 1e-3f});
    return static_cast<float>(side) / s;
}

bool SoftwareGeometry::AllSafe(const Vertex* vertices, const int* indices, int indexCount,
                               SizeInt texture, Vec2 scale) const {
    for (int i = 0; i + 2 < indexCount; i += 3)
        if (!Safe(vertices[indices[i]], vertices[indices[i + 1]], vertices[indices[i + 2]], texture,
                  scale))
            return false;
    return true;
}

void SoftwareGeometry::Cut(const Vertex* vertices, const int* indices, int indexCount,
                           SizeInt texture, Vec2 scale, RectInt bounds) {
    _out.clear();
    const float tile = TileSize(texture, scale);
    for (int i = 0; i + 2 < indexCount; i += 3) {
        const Vertex corners[3] = {vertices[indices[i]], vertices[indices[i + 1]],
                                   vertices[indices[i + 2]]};
        CutTriangle(corners, tile, bounds);
    }
}

void SoftwareGeometry::CutTriangle(const Vertex (&corners)[3], float tile, RectInt bounds) {
    float x0 = corners[0].position.x, x1 = x0, y0 = corners[0].position.y, y1 = y0;
    for (const Vertex& v : corners) {
        x0 = std::min(x0, v.position.x);
        x1 = std::max(x1, v.position.x);
        y0 = std::min(y0, v.position.y);
        y1 = std::max(y1, v.position.y);
    }
    if (!(x0 >= -kPositionLimit && x1 <= kPositionLimit && y0 >= -kPositionLimit &&
          y1 <= kPositionLimit))
        return;  // not a finite triangle SDL could draw either
    const int tx0 = static_cast<int>(std::floor(x0 / tile));
    const int ty0 = static_cast<int>(std::floor(y0 / tile));
    const int tx1 = static_cast<int>(std::floor(x1 / tile));
    const int ty1 = static_cast<int>(std::floor(y1 / tile));
    if (tx0 == tx1 && ty0 == ty1) {
        _out.insert(_out.end(), corners, corners + 3);
        return;
    }
    // Only the tiles that meet the drawn area: SDL would clip away the rest.
    const int bx0 =
        std::max(tx0, static_cast<int>(std::floor(static_cast<float>(bounds.x) / tile)));
    const int by0 =
        std::max(ty0, static_cast<int>(std::floor(static_cast<float>(bounds.y) / tile)));
    const int bx1 =
        std::min(tx1, static_cast<int>(std::floor(static_cast<float>(bounds.xMax()) / tile)));
    const int by1 =
        std::min(ty1, static_cast<int>(std::floor(static_cast<float>(bounds.yMax()) / tile)));
    Vertex a[8], b[8];
    for (int ty = by0; ty <= by1; ++ty)
        for (int tx = bx0; tx <= bx1; ++tx) {
            // Each line is worked out the same way for the tiles on both sides of it.
            const float left = static_cast<float>(tx) * tile,
                        right = static_cast<float>(tx + 1) * tile;
            const float top = static_cast<float>(ty) * tile,
                        bottom = static_cast<float>(ty + 1) * tile;
            int n = ClipPolygon(corners, 3, a, 0, left, true);
            n = ClipPolygon(a, n, b, 0, right, false);
            n = ClipPolygon(b, n, a, 1, top, true);
            n = ClipPolygon(a, n, b, 1, bottom, false);
            for (int k = 1; k + 1 < n; ++k) {
                _out.push_back(b[0]);
                _out.push_back(b[k]);
                _out.push_back(b[k + 1]);
            }
        }
}

}  // namespace engine
