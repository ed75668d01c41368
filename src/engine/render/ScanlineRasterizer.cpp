#include "engine/render/ScanlineRasterizer.h"

#include <limits>

namespace engine {

void ScanlineRasterizer::Reset() {
    _edges.clear();
    _active.clear();
    _minX = _minY = std::numeric_limits<float>::max();
    _maxX = _maxY = std::numeric_limits<float>::lowest();
}

void ScanlineRasterizer::AddEdge(Vec2 a, Vec2 b) {
    if (!(std::isfinite(a.x) && std::isfinite(a.y) && std::isfinite(b.x) && std::isfinite(b.y)))
        return;
    _minX = std::min(_minX, std::min(a.x, b.x));
    _maxX = std::max(_maxX, std::max(a.x, b.x));
    if (a.y == b.y) return;
    int dir = 1;
    if (a.y > b.y) {
        std::swap(a, b);
        dir = -1;
    }
    _minY = std::min(_minY, a.y);
    _maxY = std::max(_maxY, b.y);
    _edges.push_back({a.x, a.y, b.y, (b.x - a.x) / (b.y - a.y), dir});
}

bool ScanlineRasterizer::Begin(int clipX0, int clipY0, int clipX1, int clipY1) {
    if (_edges.empty()) return false;
    _x0 = std::max(clipX0, static_cast<int>(std::floor(_minX)));
    _x1 = std::min(clipX1, static_cast<int>(std::ceil(_maxX)) + 1);
    _y0 = std::max(clipY0, static_cast<int>(std::floor(_minY)));
    _y1 = std::min(clipY1, static_cast<int>(std::ceil(_maxY)));
    if (_x1 <= _x0 || _y1 <= _y0) return false;
    std::sort(_edges.begin(), _edges.end(),
              [](const Edge& p, const Edge& q) { return p.y0 < q.y0; });
    const size_t width = static_cast<size_t>(_x1 - _x0);
    if (_acc.size() < width + 2) _acc.resize(width + 2, 0.f);
    if (_cover.size() < width + 2) _cover.resize(width + 2, 0.f);
    _active.clear();
    _next = 0;
    return true;
}

void ScanlineRasterizer::AccumulateRow(int py) {
    const float top = static_cast<float>(py), bottom = top + 1.f;
    while (_next < _edges.size() && _edges[_next].y0 < bottom)
        _active.push_back(static_cast<int>(_next++));
    const float lo = static_cast<float>(_x0), hi = static_cast<float>(_x1);
    size_t keep = 0;
    for (size_t i = 0; i < _active.size(); ++i) {
        const Edge& e = _edges[static_cast<size_t>(_active[i])];
        if (e.y1 <= top) continue;  // finished above this row
        _active[keep++] = _active[i];
        const float ya = std::max(top, e.y0), yb = std::min(bottom, e.y1);
        if (yb <= ya) continue;
        // Clamping x to the clip keeps coverage exact inside it: a piece left of the clip
        // covers every pixel to its right, a piece right of it covers none.
        const float xa = std::clamp(e.x0 + (ya - e.y0) * e.dxdy, lo, hi) - lo;
        const float xb = std::clamp(e.x0 + (yb - e.y0) * e.dxdy, lo, hi) - lo;
        AddSegment(xa, xb, (yb - ya) * static_cast<float>(e.dir));
    }
    _active.resize(keep);
}

// Adds d times the fraction of each pixel lying right of the piece, as differences.
void ScanlineRasterizer::AddSegment(float a, float b, float d) {
    if (a > b) std::swap(a, b);
    float* acc = _acc.data();
    const int i0 = static_cast<int>(a);
    const int i1 = static_cast<int>(std::ceil(b));
    _rowMin = std::min(_rowMin, i0);
    if (i1 <= i0 + 1) {
        // Within one pixel: the right-hand part is one minus the mean x.
        const float mid = 0.5f * (a + b) - static_cast<float>(i0);
        acc[i0] += d * (1.f - mid);
        acc[i0 + 1] += d * mid;
        _rowMax = std::max(_rowMax, i0 + 1);
        return;
    }
    const float s = 1.f / (b - a);
    const float f0 = a - static_cast<float>(i0);
    const float first = 0.5f * s * (1.f - f0) * (1.f - f0);  // right-hand fraction of pixel i0
    const float f1 = b - static_cast<float>(i1 - 1);
    const float lastLeft = 0.5f * s * f1 * f1;  // left-hand fraction of pixel i1 - 1
    acc[i0] += d * first;
    if (i1 == i0 + 2) {
        acc[i0 + 1] += d * (1.f - first - lastLeft);
    } else {
        const float second = s * (1.5f - f0);
        acc[i0 + 1] += d * (second - first);
        const float ds = d * s;
        for (int i = i0 + 2; i < i1 - 1; ++i) acc[i] += ds;
        const float beforeLast = second + static_cast<float>(i1 - i0 - 3) * s;
        acc[i1 - 1] += d * (1.f - lastLeft - beforeLast);
    }
    acc[i1] += d * lastLeft;
    _rowMax = std::max(_rowMax, i1);
}

}  // namespace engine
