#include "engine/render/Canvas2D.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace engine {

namespace {

constexpr float kDegToRad = 0.017453292519943295f;
constexpr float kMinAlpha = 1.f / 1024.f;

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

void CompositeRow(Canvas2D::Blend blend, uint32_t* row, int x0, int y, int n, const float* cov,
                  const Source& s) {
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

// Three running-sum box blurs of radius r approximate a gaussian; samples outside are 0.
void BoxBlur3(float* data, int n, int stride, int r, std::vector<float>& tmp) {
    if (n <= 0 || r <= 0) return;
    tmp.resize(static_cast<size_t>(n) * 2);
    float* a = tmp.data();
    float* b = tmp.data() + n;
    for (int i = 0; i < n; ++i) a[i] = data[static_cast<size_t>(i) * stride];
    const float norm = 1.f / static_cast<float>(2 * r + 1);
    for (int pass = 0; pass < 3; ++pass) {
        float sum = 0.f;
        for (int i = 0; i < std::min(r, n); ++i) sum += a[i];
        for (int i = 0; i < n; ++i) {
            if (i + r < n) sum += a[i + r];
            b[i] = sum * norm;
            if (i - r >= 0) sum -= a[i - r];
        }
        std::swap(a, b);
    }
    for (int i = 0; i < n; ++i) data[static_cast<size_t>(i) * stride] = a[i];
}

// The same three box passes down the columns, run row by row so that every step reads
// and writes whole rows (contiguous, vectorisable) instead of striding through memory.
void BoxBlur3Columns(float* data, int w, int h, int r, std::vector<float>& tmp) {
    if (w <= 0 || h <= 0 || r <= 0) return;
    const size_t n = static_cast<size_t>(w) * h;
    tmp.resize(n + static_cast<size_t>(w));
    float* sum = tmp.data() + n;
    float* src = data;
    float* dst = tmp.data();
    const float norm = 1.f / static_cast<float>(2 * r + 1);
    for (int pass = 0; pass < 3; ++pass) {
        std::fill(sum, sum + w, 0.f);
        for (int y = 0; y < std::min(r, h); ++y) {
            const float* row = src + static_cast<size_t>(y) * w;
            for (int x = 0; x < w; ++x) sum[x] += row[x];
        }
        for (int y = 0; y < h; ++y) {
            if (y + r < h) {
                const float* in = src + static_cast<size_t>(y + r) * w;
                for (int x = 0; x < w; ++x) sum[x] += in[x];
            }
            float* out = dst + static_cast<size_t>(y) * w;
            for (int x = 0; x < w; ++x) out[x] = sum[x] * norm;
            if (y - r >= 0) {
                const float* old = src + static_cast<size_t>(y - r) * w;
                for (int x = 0; x < w; ++x) sum[x] -= old[x];
            }
        }
        std::swap(src, dst);
    }
    if (src != data) std::copy(src, src + n, data);
}

int BoxRadius(float softness) {
    // Three boxes of width w have variance 3 (w^2 - 1) / 12 = sigma^2.
    const float w = std::sqrt(4.f * softness * softness + 1.f);
    return std::max(1, static_cast<int>(std::lround((w - 1.f) * 0.5f)));
}

}  // namespace

// ---- Affine ----

Canvas2D::Affine Canvas2D::Affine::Then(const Affine& m) const {
    Affine r;
    r.a = a * m.a + c * m.b;
    r.b = b * m.a + d * m.b;
    r.c = a * m.c + c * m.d;
    r.d = b * m.c + d * m.d;
    r.e = a * m.e + c * m.f + e;
    r.f = b * m.e + d * m.f + f;
    return r;
}

Canvas2D::Affine Canvas2D::Affine::Inverse() const {
    const float det = a * d - b * c;
    if (std::fabs(det) < 1e-12f) return Affine{};
    const float id = 1.f / det;
    Affine r;
    r.a = d * id;
    r.b = -b * id;
    r.c = -c * id;
    r.d = a * id;
    r.e = -(r.a * e + r.c * f);
    r.f = -(r.b * e + r.d * f);
    return r;
}

float Canvas2D::Affine::Scale() const { return std::sqrt(std::fabs(a * d - b * c)); }

// ---- Canvas ----

Canvas2D::Canvas2D(Image& target) : image_(&target) {
    state_.clipX1 = target.width;
    state_.clipY1 = target.height;
}

void Canvas2D::Save() { saved_.push_back(state_); }

void Canvas2D::Restore() {
    if (saved_.empty()) return;
    state_ = saved_.back();
    saved_.pop_back();
}

void Canvas2D::Translate(float x, float y) {
    Affine m;
    m.e = x;
    m.f = y;
    state_.transform = state_.transform.Then(m);
}

void Canvas2D::Rotate(float degrees) {
    const float r = degrees * kDegToRad;
    Affine m;
    m.a = std::cos(r);
    m.b = std::sin(r);
    m.c = -m.b;
    m.d = m.a;
    state_.transform = state_.transform.Then(m);
}

void Canvas2D::Scale(float sx, float sy) {
    Affine m;
    m.a = sx;
    m.d = sy;
    state_.transform = state_.transform.Then(m);
}

void Canvas2D::ClipRect(int x, int y, int w, int h) {
    state_.clipX0 = std::max(state_.clipX0, x);
    state_.clipY0 = std::max(state_.clipY0, y);
    state_.clipX1 = std::min(state_.clipX1, x + w);
    state_.clipY1 = std::min(state_.clipY1, y + h);
}

void Canvas2D::Clear(Color c) {
    std::fill(image_->pixels.begin(), image_->pixels.end(), c.ToRGBA8());
}

void Canvas2D::LoadEdges(const Path2D& path, Vec2 offset, float scale) {
    raster_.Reset();
    const std::vector<Vec2>& pts = path.Points();
    Affine m = state_.transform;
    m.e += offset.x;
    m.f += offset.y;
    if (scale != 1.f) {
        m.a *= scale, m.b *= scale, m.c *= scale, m.d *= scale, m.e *= scale, m.f *= scale;
    }
    offset = {};
    for (const Path2D::Contour& c : path.Contours()) {
        if (c.count < 2) continue;
        const Vec2 first = m.Apply(pts[static_cast<size_t>(c.first)]) + offset;
        Vec2 prev = first;
        for (int i = 1; i < c.count; ++i) {
            const Vec2 p = m.Apply(pts[static_cast<size_t>(c.first + i)]) + offset;
            raster_.AddEdge(prev, p);
            prev = p;
        }
        raster_.AddEdge(prev, first);  // a fill always closes its contours
    }
}

void Canvas2D::Fill(const Path2D& path, const Paint2D& paint, FillRule rule) {
    if (state_.clipX1 <= state_.clipX0 || state_.clipY1 <= state_.clipY0) return;
    LoadEdges(path, {});
    if (raster_.Empty()) return;
    Source src;
    src.Prepare(paint, state_.transform, state_.opacity);
    if (src.kind == Paint2D::Kind::Solid && src.a <= 0.f) return;
    uint32_t* pixels = image_->pixels.data();
    const int stride = image_->width;
    const Blend blend = state_.blend;
    raster_.Rasterize(rule, state_.clipX0, state_.clipY0, state_.clipX1, state_.clipY1,
                      [&](int y, int x0, int x1, const float* cov) {
                          CompositeRow(blend, pixels + static_cast<size_t>(y) * stride, x0, y,
                                       x1 - x0, cov, src);
                      });
}

void Canvas2D::Stroke(const Path2D& path, float width, const Paint2D& paint) {
    scratch_.Clear();
    scratch_.SetDetail(state_.transform.Scale());
    StrokeToPath(path, width, scratch_);
    Fill(scratch_, paint, FillRule::NonZero);
}

void Canvas2D::FillSoft(const Path2D& path, const Paint2D& paint, float softness, Vec2 offset) {
    if (softness <= 0.25f) {
        Save();
        Affine shift;
        shift.e = offset.x;
        shift.f = offset.y;
        state_.transform = shift.Then(state_.transform);
        Fill(path, paint);
        Restore();
        return;
    }
    // Wide blurs lose nothing visible at half resolution, so their mask is drawn, blurred
    // and sampled back at half the size: a quarter of the work.
    const float scale = softness >= 1.5f ? 0.5f : 1.f;
    LoadEdges(path, offset, scale);
    if (raster_.Empty()) return;
    const int radius = BoxRadius(softness * scale);
    const int margin = 3 * radius + 2;
    auto lo = [scale](int v) {
        return static_cast<int>(std::floor(static_cast<float>(v) * scale));
    };
    auto hi = [scale](int v) { return static_cast<int>(std::ceil(static_cast<float>(v) * scale)); };
    const int mx0 =
        std::max(static_cast<int>(std::floor(raster_.MinX())), lo(state_.clipX0)) - margin;
    const int my0 =
        std::max(static_cast<int>(std::floor(raster_.MinY())), lo(state_.clipY0)) - margin;
    const int mx1 =
        std::min(static_cast<int>(std::ceil(raster_.MaxX())) + 1, hi(state_.clipX1)) + margin;
    const int my1 =
        std::min(static_cast<int>(std::ceil(raster_.MaxY())) + 1, hi(state_.clipY1)) + margin;
    const int mw = mx1 - mx0, mh = my1 - my0;
    if (mw <= 0 || mh <= 0) return;
    mask_.assign(static_cast<size_t>(mw) * mh, 0.f);
    raster_.Rasterize(
        FillRule::NonZero, mx0, my0, mx1, my1, [&](int y, int x0, int x1, const float* cov) {
            std::copy(cov, cov + (x1 - x0),
                      mask_.begin() + static_cast<ptrdiff_t>(y - my0) * mw + (x0 - mx0));
        });
    BlurMask(mask_.data(), mw, mh, radius);
    CompositeMask(mask_.data(), mw, mh, static_cast<float>(mx0), static_cast<float>(my0), scale,
                  paint);
}

void Canvas2D::BlurMask(float* mask, int mw, int mh, int radius) {
    for (int y = 0; y < mh; ++y) BoxBlur3(mask + static_cast<size_t>(y) * mw, mw, 1, radius, line_);
    BoxBlur3Columns(mask, mw, mh, radius, line_);
}

void Canvas2D::CompositeMask(const float* mask, int mw, int mh, float originX, float originY,
                             float scale, const Paint2D& paint) {
    Source src;
    src.Prepare(paint, state_.transform, state_.opacity);
    // Device pixels the mask reaches, within the clip.
    const int x0 = std::max(static_cast<int>(std::floor(originX / scale)), state_.clipX0);
    const int y0 = std::max(static_cast<int>(std::floor(originY / scale)), state_.clipY0);
    const int x1 = std::min(static_cast<int>(std::ceil((originX + static_cast<float>(mw)) / scale)),
                            state_.clipX1);
    const int y1 = std::min(static_cast<int>(std::ceil((originY + static_cast<float>(mh)) / scale)),
                            state_.clipY1);
    if (x1 <= x0 || y1 <= y0) return;
    uint32_t* pixels = image_->pixels.data();
    if (scale == 1.f) {
        const int ox = static_cast<int>(originX), oy = static_cast<int>(originY);
        for (int y = y0; y < y1; ++y) {
            const float* cov = mask + static_cast<size_t>(y - oy) * mw + (x0 - ox);
            CompositeRow(state_.blend, pixels + static_cast<size_t>(y) * image_->width, x0, y,
                         x1 - x0, cov, src);
        }
        return;
    }
    // Bilinear samples of the smaller mask; the column weights are the same on every row.
    const int n = x1 - x0;
    cov_.resize(static_cast<size_t>(n));
    cols_.resize(static_cast<size_t>(n));
    for (int x = x0; x < x1; ++x) {
        const float fx = (static_cast<float>(x) + 0.5f) * scale - 0.5f - originX;
        const int ix = std::clamp(static_cast<int>(std::floor(fx)), 0, mw - 1);
        cols_[static_cast<size_t>(x - x0)] = {ix, std::min(ix + 1, mw - 1),
                                              std::clamp(fx - static_cast<float>(ix), 0.f, 1.f)};
    }
    for (int y = y0; y < y1; ++y) {
        const float fy = (static_cast<float>(y) + 0.5f) * scale - 0.5f - originY;
        const int iy = std::clamp(static_cast<int>(std::floor(fy)), 0, mh - 1);
        const float ty = std::clamp(fy - static_cast<float>(iy), 0.f, 1.f);
        const float* r0 = mask + static_cast<size_t>(iy) * mw;
        const float* r1 = mask + static_cast<size_t>(std::min(iy + 1, mh - 1)) * mw;
        bool any = false;
        for (int i = 0; i < n; ++i) {
            const Column& col = cols_[static_cast<size_t>(i)];
            const float top = r0[col.i0] + (r0[col.i1] - r0[col.i0]) * col.t;
            const float bottom = r1[col.i0] + (r1[col.i1] - r1[col.i0]) * col.t;
            const float v = top + (bottom - top) * ty;
            cov_[static_cast<size_t>(i)] = v;
            any |= v > kMinAlpha;
        }
        if (any)
            CompositeRow(state_.blend, pixels + static_cast<size_t>(y) * image_->width, x0, y, n,
                         cov_.data(), src);
    }
}

void Canvas2D::FillRect(float x, float y, float w, float h, const Paint2D& paint) {
    const Affine& m = state_.transform;
    if (m.b != 0.f || m.c != 0.f || !(w > 0.f) || !(h > 0.f)) {
        scratch_.Clear();
        scratch_.Rect(x, y, w, h);
        Fill(scratch_, paint);
        return;
    }
    // An unrotated rectangle covers each pixel by (x overlap) * (y overlap): no scan needed.
    float left = m.a * x + m.e, right = m.a * (x + w) + m.e;
    float top = m.d * y + m.f, bottom = m.d * (y + h) + m.f;
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
    const int x0 = std::max(static_cast<int>(std::floor(left)), state_.clipX0);
    const int x1 = std::min(static_cast<int>(std::ceil(right)), state_.clipX1);
    const int y0 = std::max(static_cast<int>(std::floor(top)), state_.clipY0);
    const int y1 = std::min(static_cast<int>(std::ceil(bottom)), state_.clipY1);
    if (x1 <= x0 || y1 <= y0) return;
    Source src;
    src.Prepare(paint, state_.transform, state_.opacity);
    const int n = x1 - x0;
    rectCover_.resize(static_cast<size_t>(n) * 2);
    float* across = rectCover_.data();
    float* scaled = across + n;
    for (int i = 0; i < n; ++i) {
        const float px = static_cast<float>(x0 + i);
        across[i] = std::clamp(std::min(right, px + 1.f) - std::max(left, px), 0.f, 1.f);
    }
    uint32_t* pixels = image_->pixels.data();
    for (int py = y0; py < y1; ++py) {
        const float fy = static_cast<float>(py);
        const float down = std::clamp(std::min(bottom, fy + 1.f) - std::max(top, fy), 0.f, 1.f);
        const float* cov = across;
        if (down < 1.f) {
            for (int i = 0; i < n; ++i) scaled[i] = across[i] * down;
            cov = scaled;
        }
        CompositeRow(state_.blend, pixels + static_cast<size_t>(py) * image_->width, x0, py, n, cov,
                     src);
    }
}

void Canvas2D::FillRoundRect(float x, float y, float w, float h, float radius,
                             const Paint2D& paint) {
    scratch_.Clear();
    scratch_.SetDetail(state_.transform.Scale());
    scratch_.RoundRect(x, y, w, h, radius);
    Fill(scratch_, paint);
}

void Canvas2D::FillCircle(Vec2 c, float r, const Paint2D& paint) { FillEllipse(c, r, r, paint); }

void Canvas2D::FillEllipse(Vec2 c, float rx, float ry, const Paint2D& paint,
                           float rotationDegrees) {
    if (rx <= 0.f || ry <= 0.f) return;
    scratch_.Clear();
    scratch_.SetDetail(state_.transform.Scale());
    scratch_.Ellipse(c, rx, ry, rotationDegrees);
    Fill(scratch_, paint);
}

void Canvas2D::Ring(Vec2 c, float r, float width, const Paint2D& paint) {
    scratch_.Clear();
    scratch_.SetDetail(state_.transform.Scale());
    scratch_.Circle(c, r + width * 0.5f);
    if (r - width * 0.5f > 0.f) scratch_.Circle(c, r - width * 0.5f);
    Fill(scratch_, paint, FillRule::EvenOdd);
}

void Canvas2D::Line(Vec2 a, Vec2 b, float width, const Paint2D& paint) {
    const Vec2 pts[2] = {a, b};
    Polyline(pts, 2, width, paint, false);
}

void Canvas2D::Polyline(const Vec2* points, int count, float width, const Paint2D& paint,
                        bool closed) {
    Path2D line;
    for (int i = 0; i < count; ++i) line.LineTo(points[i]);
    if (closed) line.Close();
    Stroke(line, width, paint);
}

void Canvas2D::DrawImage(const Image& src, int x, int y) {
    const int x0 = std::max(x, state_.clipX0), x1 = std::min(x + src.width, state_.clipX1);
    const int y0 = std::max(y, state_.clipY0), y1 = std::min(y + src.height, state_.clipY1);
    if (x1 <= x0 || y1 <= y0) return;
    for (int row = y0; row < y1; ++row) {
        uint32_t* d = image_->pixels.data() + static_cast<size_t>(row) * image_->width + x0;
        const uint32_t* s = src.pixels.data() + static_cast<size_t>(row - y) * src.width + (x0 - x);
        const int n = x1 - x0;
        const float o = state_.opacity;
        switch (state_.blend) {
            case Blend::SourceOver:
                DrawImageRowT<Blend::SourceOver>(d, s, n, o);
                break;
            case Blend::SourceAtop:
                DrawImageRowT<Blend::SourceAtop>(d, s, n, o);
                break;
            case Blend::DestinationOut:
                DrawImageRowT<Blend::DestinationOut>(d, s, n, o);
                break;
            case Blend::Add:
                DrawImageRowT<Blend::Add>(d, s, n, o);
                break;
        }
    }
}

void Canvas2D::DrawImageShadow(const Image& src, int x, int y, float softness, Color color) {
    if (src.empty()) return;
    const float scale = softness >= 1.5f ? 0.5f : 1.f;
    const int radius = BoxRadius(softness * scale);
    const int margin = 3 * radius + 2;
    // The alpha of src, averaged over 2x2 blocks when the blur runs at half size.
    const int step = scale < 1.f ? 2 : 1;
    const int sw = (src.width + step - 1) / step, sh = (src.height + step - 1) / step;
    const int mw = sw + 2 * margin, mh = sh + 2 * margin;
    mask_.assign(static_cast<size_t>(mw) * mh, 0.f);
    const float weight = 1.f / (255.f * static_cast<float>(step * step));
    for (int row = 0; row < src.height; ++row) {
        const uint32_t* p = src.pixels.data() + static_cast<size_t>(row) * src.width;
        float* m = mask_.data() + static_cast<size_t>(row / step + margin) * mw + margin;
        for (int col = 0; col < src.width; ++col)
            m[col / step] += static_cast<float>(p[col] >> 24) * weight;
    }
    BlurMask(mask_.data(), mw, mh, radius);
    Save();
    ResetTransform();
    CompositeMask(mask_.data(), mw, mh, static_cast<float>(x) * scale - static_cast<float>(margin),
                  static_cast<float>(y) * scale - static_cast<float>(margin), scale,
                  Paint2D(color));
    Restore();
}

namespace {

// Builds one side of a stroke outline: offset points along the left normal of the walk
// through `pts`, round arcs on the outer side of each turn, and on the inner side a
// detour through the vertex itself, which keeps the non-zero winding of the outline
// right without computing where the inner offsets cross.
class StrokeSide {
  public:
    StrokeSide(std::vector<Vec2>& out, float halfWidth, float detail)
        : out_(out), hw_(halfWidth), detail_(detail) {}

    static Vec2 Dir(Vec2 a, Vec2 b) {
        const Vec2 d = b - a;
        const float l = d.Length();
        return l > 0.f ? d / l : Vec2{};
    }
    Vec2 Normal(Vec2 d) const { return Vec2{-d.y, d.x} * hw_; }

    void Join(Vec2 p, Vec2 d1, Vec2 d2) {
        const Vec2 n1 = Normal(d1), n2 = Normal(d2);
        const float cross = d1.x * d2.y - d1.y * d2.x;
        const float dot = Vec2::Dot(d1, d2);
        if (std::fabs(cross) < 1e-4f && dot > 0.f) {
            out_.push_back(p + n1);
        } else if (cross > 0.f) {  // turning towards this side: the inner side
            out_.push_back(p + n1);
            out_.push_back(p);
            out_.push_back(p + n2);
        } else {
            Arc(p, n1, n2);
        }
    }

    // Round arc around p from offset n1 to offset n2, the short way unless a sweep (in
    // radians) is forced, as caps do.
    void Arc(Vec2 p, Vec2 n1, Vec2 n2, float forcedSweep = 0.f) {
        const float a1 = std::atan2(n1.y, n1.x);
        float sweep = forcedSweep;
        if (sweep == 0.f) {
            sweep = std::atan2(n2.y, n2.x) - a1;
            while (sweep > 3.14159265f) sweep -= 6.2831853f;
            while (sweep < -3.14159265f) sweep += 6.2831853f;
        }
        const int steps =
            std::max(1, static_cast<int>(std::ceil(Path2D::CircleSegments(hw_ * detail_) *
                                                   std::fabs(sweep) / 6.2831853f)));
        for (int k = 0; k <= steps; ++k) {
            const float a = a1 + sweep * k / steps;
            out_.push_back({p.x + hw_ * std::cos(a), p.y + hw_ * std::sin(a)});
        }
    }

    // Offsets along an open walk: first point, joins at the inner vertices, last point.
    void Walk(const Vec2* p, int n) {
        out_.push_back(p[0] + Normal(Dir(p[0], p[1])));
        for (int i = 1; i < n - 1; ++i) Join(p[i], Dir(p[i - 1], p[i]), Dir(p[i], p[i + 1]));
        out_.push_back(p[n - 1] + Normal(Dir(p[n - 2], p[n - 1])));
    }

    // A half-turn cap around p, from the left offset of direction d to its right offset.
    void Cap(Vec2 p, Vec2 d) {
        const Vec2 n = Normal(d);
        // Sweep from +n through +d to -n: the sign follows the turn from n to d.
        const float turn = n.x * d.y - n.y * d.x;
        Arc(p, n, -n, turn > 0.f ? 3.14159265f : -3.14159265f);
    }

  private:
    std::vector<Vec2>& out_;
    float hw_;
    float detail_;
};

}  // namespace

void Canvas2D::StrokeToPath(const Path2D& path, float width, Path2D& out) {
    const float hw = width * 0.5f;
    if (!(hw > 0.f)) return;
    const std::vector<Vec2>& all = path.Points();
    std::vector<Vec2> pts, outline;
    for (const Path2D::Contour& c : path.Contours()) {
        // Distinct consecutive points only.
        pts.clear();
        for (int i = 0; i < c.count; ++i) {
            const Vec2 p = all[static_cast<size_t>(c.first + i)];
            if (pts.empty() || (p - pts.back()).SqrLength() > 1e-8f) pts.push_back(p);
        }
        bool closed = c.closed;
        if (closed && pts.size() > 1 && (pts.front() - pts.back()).SqrLength() <= 1e-8f)
            pts.pop_back();
        const int n = static_cast<int>(pts.size());
        if (n == 0) continue;
        if (n == 1) {
            out.Circle(pts[0], hw);
            continue;
        }
        if (n == 2) closed = false;
        outline.clear();
        StrokeSide side(outline, hw, out.Detail());
        if (closed) {
            // Two rings of opposite direction: the band between them has winding one.
            for (int pass = 0; pass < 2; ++pass) {
                outline.clear();
                for (int i = 0; i < n; ++i) {
                    const Vec2 prev = pts[static_cast<size_t>((i - 1 + n) % n)],
                               cur = pts[static_cast<size_t>(i)],
                               next = pts[static_cast<size_t>((i + 1) % n)];
                    side.Join(cur, StrokeSide::Dir(prev, cur), StrokeSide::Dir(cur, next));
                }
                out.Polygon(outline);
                std::reverse(pts.begin(), pts.end());
            }
            continue;
        }
        // Open: along one side, round the end, back along the other side, round the start.
        side.Walk(pts.data(), n);
        side.Cap(pts[static_cast<size_t>(n - 1)],
                 StrokeSide::Dir(pts[static_cast<size_t>(n - 2)], pts[static_cast<size_t>(n - 1)]));
        std::reverse(pts.begin(), pts.end());
        side.Walk(pts.data(), n);
        side.Cap(pts[static_cast<size_t>(n - 1)],
                 StrokeSide::Dir(pts[static_cast<size_t>(n - 2)], pts[static_cast<size_t>(n - 1)]));
        out.Polygon(outline);
    }
}

}  // namespace engine
