// Canvas2D: filling and stroking paths and shapes through the scanline rasteriser.
#include <algorithm>
#include <cmath>

#include "engine/render/Canvas2D.h"
#include "engine/render/Canvas2DBlend.h"

namespace engine {

using namespace canvas_detail;

void Canvas2D::LoadEdges(const Path2D& path, Vec2 offset, float scale) {
    _raster.Reset();
    const std::vector<Vec2>& pts = path.Points();
    Affine m = _state.transform;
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
            _raster.AddEdge(prev, p);
            prev = p;
        }
        _raster.AddEdge(prev, first);  // a fill always closes its contours
    }
}

void Canvas2D::Fill(const Path2D& path, const Paint2D& paint, FillRule rule) {
    if (_state.clipX1 <= _state.clipX0 || _state.clipY1 <= _state.clipY0) return;
    LoadEdges(path, {});
    if (_raster.Empty()) return;
    Source src;
    src.Prepare(paint, _state.transform, _state.opacity);
    if (src.kind == Paint2D::Kind::Solid && src.a <= 0.f) return;
    uint32_t* pixels = _image->pixels.data();
    const int stride = _image->width;
    const Blend blend = _state.blend;
    _raster.Rasterize(rule, _state.clipX0, _state.clipY0, _state.clipX1, _state.clipY1,
                      [&](int y, int x0, int x1, const float* cov) {
                          CompositeRow(blend, pixels + static_cast<size_t>(y) * stride, x0, y,
                                       x1 - x0, cov, src);
                      });
}

void Canvas2D::Stroke(const Path2D& path, float width, const Paint2D& paint) {
    _scratch.Clear();
    _scratch.SetDetail(_state.transform.Scale());
    StrokeToPath(path, width, _scratch);
    Fill(_scratch, paint, FillRule::NonZero);
}

void Canvas2D::FillRect(float x, float y, float w, float h, const Paint2D& paint) {
    const Affine& m = _state.transform;
    if (m.b != 0.f || m.c != 0.f || !(w > 0.f) || !(h > 0.f)) {
        _scratch.Clear();
        _scratch.Rect(x, y, w, h);
        Fill(_scratch, paint);
        return;
    }
    // An unrotated rectangle covers each pixel by (x overlap) * (y overlap): no scan needed.
    float left = m.a * x + m.e, right = m.a * (x + w) + m.e;
    float top = m.d * y + m.f, bottom = m.d * (y + h) + m.f;
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
    const int x0 = std::max(static_cast<int>(std::floor(left)), _state.clipX0);
    const int x1 = std::min(static_cast<int>(std::ceil(right)), _state.clipX1);
    const int y0 = std::max(static_cast<int>(std::floor(top)), _state.clipY0);
    const int y1 = std::min(static_cast<int>(std::ceil(bottom)), _state.clipY1);
    if (x1 <= x0 || y1 <= y0) return;
    Source src;
    src.Prepare(paint, _state.transform, _state.opacity);
    const int n = x1 - x0;
    _rectCover.resize(static_cast<size_t>(n) * 2);
    float* across = _rectCover.data();
    float* scaled = across + n;
    for (int i = 0; i < n; ++i) {
        const float px = static_cast<float>(x0 + i);
        across[i] = std::clamp(std::min(right, px + 1.f) - std::max(left, px), 0.f, 1.f);
    }
    uint32_t* pixels = _image->pixels.data();
    for (int py = y0; py < y1; ++py) {
        const float fy = static_cast<float>(py);
        const float down = std::clamp(std::min(bottom, fy + 1.f) - std::max(top, fy), 0.f, 1.f);
        const float* cov = across;
        if (down < 1.f) {
            for (int i = 0; i < n; ++i) scaled[i] = across[i] * down;
            cov = scaled;
        }
        CompositeRow(_state.blend, pixels + static_cast<size_t>(py) * _image->width, x0, py, n, cov,
                     src);
    }
}

void Canvas2D::FillRoundRect(float x, float y, float w, float h, float radius,
                             const Paint2D& paint) {
    _scratch.Clear();
    _scratch.SetDetail(_state.transform.Scale());
    _scratch.RoundRect(x, y, w, h, radius);
    Fill(_scratch, paint);
}

void Canvas2D::FillCircle(Vec2 c, float r, const Paint2D& paint) { FillEllipse(c, r, r, paint); }

void Canvas2D::FillEllipse(Vec2 c, float rx, float ry, const Paint2D& paint,
                           float rotationDegrees) {
    if (rx <= 0.f || ry <= 0.f) return;
    _scratch.Clear();
    _scratch.SetDetail(_state.transform.Scale());
    _scratch.Ellipse(c, rx, ry, rotationDegrees);
    Fill(_scratch, paint);
}

void Canvas2D::Ring(Vec2 c, float r, float width, const Paint2D& paint) {
    _scratch.Clear();
    _scratch.SetDetail(_state.transform.Scale());
    _scratch.Circle(c, r + width * 0.5f);
    if (r - width * 0.5f > 0.f) _scratch.Circle(c, r - width * 0.5f);
    Fill(_scratch, paint, FillRule::EvenOdd);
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

}  // namespace engine
