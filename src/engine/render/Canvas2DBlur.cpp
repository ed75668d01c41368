// Canvas2D: soft (blurred) fills and shadows: a coverage mask, box-blurred, then composited.
#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/render/Canvas2D.h"
#include "engine/render/Canvas2DBlend.h"

namespace engine {

using namespace canvas_detail;

namespace {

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

void Canvas2D::FillSoft(const Path2D& path, const Paint2D& paint, float softness, Vec2 offset) {
    if (softness <= 0.25f) {
        Save();
        Affine shift;
        shift.e = offset.x;
        shift.f = offset.y;
        _state.transform = shift.Then(_state.transform);
        Fill(path, paint);
        Restore();
        return;
    }
    // Wide blurs lose nothing visible at half resolution, so their mask is drawn, blurred
    // and sampled back at half the size: a quarter of the work.
    const float scale = softness >= 1.5f ? 0.5f : 1.f;
    LoadEdges(path, offset, scale);
    if (_raster.Empty()) return;
    const int radius = BoxRadius(softness * scale);
    const int margin = 3 * radius + 2;
    auto lo = [scale](int v) {
        return static_cast<int>(std::floor(static_cast<float>(v) * scale));
    };
    auto hi = [scale](int v) { return static_cast<int>(std::ceil(static_cast<float>(v) * scale)); };
    const int mx0 =
        std::max(static_cast<int>(std::floor(_raster.MinX())), lo(_state.clipX0)) - margin;
    const int my0 =
        std::max(static_cast<int>(std::floor(_raster.MinY())), lo(_state.clipY0)) - margin;
    const int mx1 =
        std::min(static_cast<int>(std::ceil(_raster.MaxX())) + 1, hi(_state.clipX1)) + margin;
    const int my1 =
        std::min(static_cast<int>(std::ceil(_raster.MaxY())) + 1, hi(_state.clipY1)) + margin;
    const int mw = mx1 - mx0, mh = my1 - my0;
    if (mw <= 0 || mh <= 0) return;
    _mask.assign(static_cast<size_t>(mw) * mh, 0.f);
    _raster.Rasterize(
        FillRule::NonZero, mx0, my0, mx1, my1, [&](int y, int x0, int x1, const float* cov) {
            std::copy(cov, cov + (x1 - x0),
                      _mask.begin() + static_cast<ptrdiff_t>(y - my0) * mw + (x0 - mx0));
        });
    BlurMask(_mask.data(), mw, mh, radius);
    CompositeMask(_mask.data(), mw, mh, static_cast<float>(mx0), static_cast<float>(my0), scale,
                  paint);
}

void Canvas2D::BlurMask(float* mask, int mw, int mh, int radius) {
    for (int y = 0; y < mh; ++y) BoxBlur3(mask + static_cast<size_t>(y) * mw, mw, 1, radius, _line);
    BoxBlur3Columns(mask, mw, mh, radius, _line);
}

void Canvas2D::CompositeMask(const float* mask, int mw, int mh, float originX, float originY,
                             float scale, const Paint2D& paint) {
    Source src;
    src.Prepare(paint, _state.transform, _state.opacity);
    // Device pixels the mask reaches, within the clip.
    const int x0 = std::max(static_cast<int>(std::floor(originX / scale)), _state.clipX0);
    const int y0 = std::max(static_cast<int>(std::floor(originY / scale)), _state.clipY0);
    const int x1 = std::min(static_cast<int>(std::ceil((originX + static_cast<float>(mw)) / scale)),
                            _state.clipX1);
    const int y1 = std::min(static_cast<int>(std::ceil((originY + static_cast<float>(mh)) / scale)),
                            _state.clipY1);
    if (x1 <= x0 || y1 <= y0) return;
    uint32_t* pixels = _image->pixels.data();
    if (scale == 1.f) {
        const int ox = static_cast<int>(originX), oy = static_cast<int>(originY);
        for (int y = y0; y < y1; ++y) {
            const float* cov = mask + static_cast<size_t>(y - oy) * mw + (x0 - ox);
            CompositeRow(_state.blend, pixels + static_cast<size_t>(y) * _image->width, x0, y,
                         x1 - x0, cov, src);
        }
        return;
    }
    // Bilinear samples of the smaller mask; the column weights are the same on every row.
    const int n = x1 - x0;
    _cov.resize(static_cast<size_t>(n));
    _cols.resize(static_cast<size_t>(n));
    for (int x = x0; x < x1; ++x) {
        const float fx = (static_cast<float>(x) + 0.5f) * scale - 0.5f - originX;
        const int ix = std::clamp(static_cast<int>(std::floor(fx)), 0, mw - 1);
        _cols[static_cast<size_t>(x - x0)] = {ix, std::min(ix + 1, mw - 1),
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
            const Column& col = _cols[static_cast<size_t>(i)];
            const float top = r0[col.i0] + (r0[col.i1] - r0[col.i0]) * col.t;
            const float bottom = r1[col.i0] + (r1[col.i1] - r1[col.i0]) * col.t;
            const float v = top + (bottom - top) * ty;
            _cov[static_cast<size_t>(i)] = v;
            any |= v > kMinAlpha;
        }
        if (any)
            CompositeRow(_state.blend, pixels + static_cast<size_t>(y) * _image->width, x0, y, n,
                         _cov.data(), src);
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
    _mask.assign(static_cast<size_t>(mw) * mh, 0.f);
    const float weight = 1.f / (255.f * static_cast<float>(step * step));
    for (int row = 0; row < src.height; ++row) {
        const uint32_t* p = src.pixels.data() + static_cast<size_t>(row) * src.width;
        float* m = _mask.data() + static_cast<size_t>(row / step + margin) * mw + margin;
        for (int col = 0; col < src.width; ++col)
            m[col / step] += static_cast<float>(p[col] >> 24) * weight;
    }
    BlurMask(_mask.data(), mw, mh, radius);
    Save();
    ResetTransform();
    CompositeMask(_mask.data(), mw, mh, static_cast<float>(x) * scale - static_cast<float>(margin),
                  static_cast<float>(y) * scale - static_cast<float>(margin), scale,
                  Paint2D(color));
    Restore();
}

}  // namespace engine
