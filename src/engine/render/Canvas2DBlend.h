// The pixel kernels Canvas2D composites with: paints resolved to colour tables, and one row
// of coverage blended into the target for each blend mode and paint kind. Shared by the files
// that implement Canvas2D; not for use elsewhere.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "engine/render/Canvas2D.h"

namespace engine::canvas_detail {

inline constexpr float kMinAlpha = 1.f / 1024.f;

// A paint resolved against the current transform and opacity: colours in 0..255, alpha
// in 0..1, gradients as a 256-entry table indexed by the gradient offset.
struct Source {
    Paint2D::Kind kind = Paint2D::Kind::Solid;
    float r = 0, g = 0, b = 0, a = 0;
    float lut[256][4];
    uint32_t packed[256];  // the table's entries packed, for opaque fully covered pixels
    uint32_t solidPacked = 0;
    Canvas2D::Affine inv;  // device -> paint space
    Vec2 p0;
    Vec2 dir;  // linear: (p1 - p0) / |p1 - p0|^2
    float invRadius = 1.f, invSquash = 1.f;

    void Prepare(const Paint2D& paint, const Canvas2D::Affine& transform, float opacity) {
        kind = paint.kind;
        if (kind == Paint2D::Kind::Solid || paint.stopCount == 0) {
            kind = Paint2D::Kind::Solid;
            const Color c = paint.kind == Paint2D::Kind::Solid ? paint.color : Color::Clear();
            r = std::clamp(c.r, 0.f, 1.f) * 255.f;
            g = std::clamp(c.g, 0.f, 1.f) * 255.f;
            b = std::clamp(c.b, 0.f, 1.f) * 255.f;
            a = std::clamp(c.a * opacity, 0.f, 1.f);
            solidPacked = Color(c.r, c.g, c.b, 1.f).ToRGBA8();
            return;
        }
        // Walk the stops once instead of searching them for every entry.
        int k = 0;
        for (int i = 0; i < 256; ++i) {
            const float t = i / 255.f;
            while (k < paint.stopCount && t > paint.stops[static_cast<size_t>(k)].offset) ++k;
            Color c;
            if (k == 0) {
                c = paint.stops[0].color;
            } else if (k == paint.stopCount) {
                c = paint.stops[static_cast<size_t>(k - 1)].color;
            } else {
                const GradientStop& lo = paint.stops[static_cast<size_t>(k - 1)];
                const GradientStop& hi = paint.stops[static_cast<size_t>(k)];
                const float span = hi.offset - lo.offset;
                c = Paint2D::Mix(lo.color, hi.color, span > 0.f ? (t - lo.offset) / span : 1.f);
            }
            lut[i][0] = std::clamp(c.r, 0.f, 1.f) * 255.f;
            lut[i][1] = std::clamp(c.g, 0.f, 1.f) * 255.f;
            lut[i][2] = std::clamp(c.b, 0.f, 1.f) * 255.f;
            lut[i][3] = std::clamp(c.a * opacity, 0.f, 1.f);
            packed[i] = Color(c.r, c.g, c.b, 1.f).ToRGBA8();
        }
        inv = transform.Inverse();
        p0 = paint.p0;
        const Vec2 d = paint.p1 - paint.p0;
        const float len2 = d.SqrLength();
        dir = len2 > 0.f ? d / len2 : Vec2{};
        invRadius = paint.radius > 0.f ? 1.f / paint.radius : 0.f;
        invSquash = paint.scaleY > 0.f ? 1.f / paint.scaleY : 1.f;
    }
};

inline int LutIndex(float t) {
    const float v = t * 255.f + 0.5f;
    return v <= 0.f ? 0 : (v >= 255.f ? 255 : static_cast<int>(v));
}

inline float Unit(uint32_t v, int shift) { return static_cast<float>((v >> shift) & 255u); }

// Packs channels already known to lie in 0..255 (convex mixes of in-range colours).
inline uint32_t PackInRange(float r, float g, float b, float a255) {
    return static_cast<uint32_t>(r + 0.5f) | (static_cast<uint32_t>(g + 0.5f) << 8) |
           (static_cast<uint32_t>(b + 0.5f) << 16) | (static_cast<uint32_t>(a255 + 0.5f) << 24);
}

inline uint32_t Pack(float r, float g, float b, float a255) {
    auto q = [](float v) -> uint32_t {
        v = v < 0.f ? 0.f : (v > 255.f ? 255.f : v);
        return static_cast<uint32_t>(v + 0.5f);
    };
    return q(r) | (q(g) << 8) | (q(b) << 16) | (q(a255) << 24);
}

// (src * a + dst * (255 - a)) / 255 per colour channel of two opaque pixels; red and blue
// share one 32-bit multiply, green takes another.
inline uint32_t MixOpaque(uint32_t dst, uint32_t src, uint32_t a) {
    const uint32_t ia = 255u - a;
    uint32_t rb = (src & 0x00FF00FFu) * a + (dst & 0x00FF00FFu) * ia + 0x00800080u;
    rb = ((rb + ((rb >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
    uint32_t g = ((src >> 8) & 0xFFu) * a + ((dst >> 8) & 0xFFu) * ia + 0x80u;
    g = ((g + (g >> 8)) >> 8) & 0xFFu;
    return rb | (g << 8) | 0xFF000000u;
}

// Blends straight colour (sr, sg, sb in 0..255, also packed as rgb) with alpha sa (0..1)
// into one pixel.
template <Canvas2D::Blend M>
inline void BlendPixel(uint32_t& d, float sr, float sg, float sb, float sa, uint32_t rgb) {
    if constexpr (M == Canvas2D::Blend::SourceOver || M == Canvas2D::Blend::SourceAtop) {
        if ((d >> 24) == 255u) {
            // Opaque below (scenery, sprite interiors): both modes are a plain mix, done in
            // integers two channels at a time.
            d = MixOpaque(d, rgb, static_cast<uint32_t>(std::min(sa, 1.f) * 255.f + 0.5f));
            return;
        }
    }
    const float da = Unit(d, 24) * (1.f / 255.f);
    if constexpr (M == Canvas2D::Blend::SourceOver) {
        if (sa >= 0.9995f || da <= 0.f) {
            d = PackInRange(sr, sg, sb, std::min(sa, 1.f) * 255.f);
            return;
        }
        const float k = da * (1.f - sa);
        const float oa = sa + k;
        const float inv = 1.f / oa;
        d = PackInRange((sr * sa + Unit(d, 0) * k) * inv, (sg * sa + Unit(d, 8) * k) * inv,
                        (sb * sa + Unit(d, 16) * k) * inv, oa * 255.f);
    } else if constexpr (M == Canvas2D::Blend::SourceAtop) {
        if (da <= 0.f) return;
        const float k = 1.f - sa;
        d = PackInRange(sr * sa + Unit(d, 0) * k, sg * sa + Unit(d, 8) * k,
                        sb * sa + Unit(d, 16) * k, da * 255.f);
    } else if constexpr (M == Canvas2D::Blend::DestinationOut) {
        d = (d & 0x00FFFFFFu) | (static_cast<uint32_t>(da * (1.f - sa) * 255.f + 0.5f) << 24);
    } else {  // Add
        const float oa = std::min(1.f, sa + da);
        if (oa <= 0.f) return;
        const float inv = 1.f / oa;
        d = Pack((sr * sa + Unit(d, 0) * da) * inv, (sg * sa + Unit(d, 8) * da) * inv,
                 (sb * sa + Unit(d, 16) * da) * inv, oa * 255.f);
    }
}

constexpr float kFull = 0.9995f;

// One colour along a row of coverage values.
template <Canvas2D::Blend M>
void SolidRow(uint32_t* row, int n, const float* cov, float r, float g, float b, float a,
              uint32_t packed) {
    if (M == Canvas2D::Blend::SourceOver && a >= kFull) {
        // Opaque paint over fully covered pixels replaces them: runs of them (the inside of
        // big scenery layers) become plain fills.
        int i = 0;
        while (i < n) {
            if (cov[i] >= kFull) {
                int j = i + 1;
                while (j < n && cov[j] >= kFull) ++j;
                std::fill(row + i, row + j, packed);
                i = j;
                continue;
            }
            if (cov[i] > kMinAlpha) BlendPixel<M>(row[i], r, g, b, cov[i], packed);
            ++i;
        }
        return;
    }
    for (int i = 0; i < n; ++i) {
        const float sa = a * cov[i];
        if (sa > kMinAlpha) BlendPixel<M>(row[i], r, g, b, sa, packed);
    }
}

template <Canvas2D::Blend M, Paint2D::Kind K>
void CompositeRowT(uint32_t* row, int x0, int y, int n, const float* cov, const Source& s) {
    constexpr bool kCanReplace = M == Canvas2D::Blend::SourceOver;
    if constexpr (K == Paint2D::Kind::Solid) {
        SolidRow<M>(row + x0, n, cov, s.r, s.g, s.b, s.a, s.solidPacked);
    } else {
        // Paint-space position of the pixel centre, stepped along the row.
        const float px = static_cast<float>(x0) + 0.5f, py = static_cast<float>(y) + 0.5f;
        float ux = s.inv.a * px + s.inv.c * py + s.inv.e;
        float uy = s.inv.b * px + s.inv.d * py + s.inv.f;
        if constexpr (K == Paint2D::Kind::Linear) {
            if (std::fabs(s.inv.a * s.dir.x + s.inv.b * s.dir.y) < 1e-9f) {
                // The offset does not change along the row (a vertical gradient): one colour.
                const int li = LutIndex((ux - s.p0.x) * s.dir.x + (uy - s.p0.y) * s.dir.y);
                const float* c = s.lut[li];
                SolidRow<M>(row + x0, n, cov, c[0], c[1], c[2], c[3], s.packed[li]);
                return;
            }
        }
        for (int i = 0; i < n; ++i, ux += s.inv.a, uy += s.inv.b) {
            if (cov[i] <= kMinAlpha) continue;
            float t;
            if constexpr (K == Paint2D::Kind::Linear) {
                t = (ux - s.p0.x) * s.dir.x + (uy - s.p0.y) * s.dir.y;
            } else {
                const float dx = ux - s.p0.x, dy = (uy - s.p0.y) * s.invSquash;
                t = std::sqrt(dx * dx + dy * dy) * s.invRadius;
            }
            const int li = LutIndex(t);
            const float* c = s.lut[li];
            if (kCanReplace && cov[i] >= kFull && c[3] >= kFull) {
                row[x0 + i] = s.packed[li];
                continue;
            }
            const float sa = c[3] * cov[i];
            if (sa > kMinAlpha) BlendPixel<M>(row[x0 + i], c[0], c[1], c[2], sa, s.packed[li]);
        }
    }
}

template <Canvas2D::Blend M>
void CompositeRowB(uint32_t* row, int x0, int y, int n, const float* cov, const Source& s) {
    switch (s.kind) {
        case Paint2D::Kind::Solid:
            CompositeRowT<M, Paint2D::Kind::Solid>(row, x0, y, n, cov, s);
            break;
        case Paint2D::Kind::Linear:
            CompositeRowT<M, Paint2D::Kind::Linear>(row, x0, y, n, cov, s);
            break;
        case Paint2D::Kind::Radial:
            CompositeRowT<M, Paint2D::Kind::Radial>(row, x0, y, n, cov, s);
            break;
    }
}

inline void CompositeRow(Canvas2D::Blend blend, uint32_t* row, int x0, int y, int n,
                         const float* cov, const Source& s) {
    switch (blend) {
        case Canvas2D::Blend::SourceOver:
            CompositeRowB<Canvas2D::Blend::SourceOver>(row, x0, y, n, cov, s);
            break;
        case Canvas2D::Blend::SourceAtop:
            CompositeRowB<Canvas2D::Blend::SourceAtop>(row, x0, y, n, cov, s);
            break;
        case Canvas2D::Blend::DestinationOut:
            CompositeRowB<Canvas2D::Blend::DestinationOut>(row, x0, y, n, cov, s);
            break;
        case Canvas2D::Blend::Add:
            CompositeRowB<Canvas2D::Blend::Add>(row, x0, y, n, cov, s);
            break;
    }
}

template <Canvas2D::Blend M>
void DrawImageRowT(uint32_t* dst, const uint32_t* src, int n, float opacity) {
    const bool copyOpaque = M == Canvas2D::Blend::SourceOver && opacity >= 1.f;
    for (int i = 0; i < n; ++i) {
        const uint32_t p = src[i];
        if (p < 0x01000000u) continue;  // fully transparent
        if (copyOpaque && p >= 0xFF000000u) {
            dst[i] = p;
            continue;
        }
        const float sa = Unit(p, 24) * (1.f / 255.f) * opacity;
        if (sa > kMinAlpha) BlendPixel<M>(dst[i], Unit(p, 0), Unit(p, 8), Unit(p, 16), sa, p);
    }
}

}  // namespace engine::canvas_detail
