#include "engine/render/ScanlineRasterizer.h"

#include <limits>

namespace engine {

void ScanlineRasterizer::Reset() {
    edges_.clear();
    active_.clear();
    minX_ = minY_ = std::numeric_limits<float>::max();
    maxX_ = maxY_ = std::numeric_limits<float>::lowest();
}

void ScanlineRasterizer::AddEdge(Vec2 a, Vec2 b) {
    if (!(std::isfinite(a.x) && std::isfinite(a.y) && std::isfinite(b.x) && std::isfinite(b.y)))
        return;
    minX_ = std::min(minX_, std::min(a.x, b.x));
    maxX_ = std::max(maxX_, std::max(a.x, b.x));
    if (a.y == b.y) return;
    int dir = 1;
    if (a.y > b.y) {
        std::swap(a, b);
        dir = -1;
    }
    minY_ = std::min(minY_, a.y);
    maxY_ = std::max(maxY_, b.y);
    edges_.push_back({a.x, a.y, b.y, (b.x - a.x) / (b.y - a.y), dir});
}

bool ScanlineRasterizer::Begin(int clipX0, int clipY0, int clipX1, int clipY1) {
    if (edges_.empty()) return false;
    x0_ = std::max(clipX0, static_cast<int>(std::floor(minX_)));
    x1_ = std::min(clipX1, static_cast<int>(std::ceil(maxX_)) + 1);
    y0_ = std::max(clipY0, static_cast<int>(std::floor(minY_)));
    y1_ = std::min(clipY1, static_cast<int>(std::ceil(maxY_)));
    if (x1_ <= x0_ || y1_ <= y0_) return false;
    std::sort(edges_.begin(), edges_.end(),
              [](const Edge& p, const Edge& q) { return p.y0 < q.y0; });
    const size_t width = static_cast<size_t>(x1_ - x0_);
    if (acc_.size() < width + 2) acc_.resize(width + 2, 0.f);
    if (cover_.size() < width + 2) cover_.resize(width + 2, 0.f);
    active_.clear();
    next_ = 0;
    return true;
}

void ScanlineRasterizer::AccumulateRow(int py) {
    const float top = static_cast<float>(py), bottom = top + 1.f;
    while (next_ < edges_.size() && edges_[next_].y0 < bottom)
        active_.push_back(static_cast<int>(next_++));
    const float lo = static_cast<float>(x0_), hi = static_cast<float>(x1_);
    size_t keep = 0;
    for (size_t i = 0; i < active_.size(); ++i) {
        const Edge& e = edges_[static_cast<size_t>(active_[i])];
        if (e.y1 <= top) continue;  // finished above this row
        active_[keep++] = active_[i];
        const float ya = std::max(top, e.y0), yb = std::min(bottom, e.y1);
        if (yb <= ya) continue;
        // Clamping x to the clip keeps coverage exact inside it: a piece left of the clip
        // covers every pixel to its right, a piece right of it covers none.
        const float xa = std::clamp(e.x0 + (ya - e.y0) * e.dxdy, lo, hi) - lo;
        const float xb = std::clamp(e.x0 + (yb - e.y0) * e.dxdy, lo, hi) - lo;
        AddSegment(xa, xb, (yb - ya) * static_cast<float>(e.dir));
    }
    active_.resize(keep);
}

// Adds d times the fraction of each pixel lying right of the piece, as differences.
void ScanlineRasterizer::AddSegment(float a, float b, float d) {
    if (a > b) std::swap(a, b);
    float* acc = acc_.data();
    const int i0 = static_cast<int>(a);
    const int i1 = static_cast<int>(std::ceil(b));
    rowMin_ = std::min(rowMin_, i0);
    if (i1 <= i0 + 1) {
        // Within one pixel: the right-hand part is one minus the mean x.
        const float mid = 0.5f * (a + b) - static_cast<float>(i0);
        acc[i0] += d * (1.f - mid);
        acc[i0 + 1] += d * mid;
        rowMax_ = std::max(rowMax_, i0 + 1);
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
    rowMax_ = std::max(rowMax_, i1);
}

}  // namespace engine
