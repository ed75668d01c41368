#pragma once
#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/math/Vec2.h"

namespace engine {

enum class FillRule { NonZero, EvenOdd };

// Polygon coverage by scanlines with exact area anti-aliasing: each pixel row walks the
// edges that cross it and adds, per edge, the signed area it leaves to its right into a
// difference buffer; a prefix sum over the row gives every pixel its winding-weighted
// coverage, which the fill rule folds to 0..1. Cost grows with rows x active edges plus
// the pixels the shape spans, never with the image. Buffers are kept between shapes, so a
// warmed-up rasteriser does not allocate.
class ScanlineRasterizer {
  public:
    void Reset();
    // Adds one directed edge in device pixels (y down). Horizontal edges add nothing.
    void AddEdge(Vec2 a, Vec2 b);
    bool Empty() const { return edges_.empty(); }
    // Bounds of the edges added so far.
    float MinX() const { return minX_; }
    float MinY() const { return minY_; }
    float MaxX() const { return maxX_; }
    float MaxY() const { return maxY_; }

    // Calls row(y, x0, x1, coverage) for every pixel row with coverage inside the clip
    // [clipX0, clipX1) x [clipY0, clipY1); coverage[i] belongs to pixel x0 + i, i < x1 - x0.
    template <class RowFn>
    void Rasterize(FillRule rule, int clipX0, int clipY0, int clipX1, int clipY1, RowFn&& row);

  private:
    struct Edge {
        float x0, y0, y1, dxdy;
        int dir;
    };
    bool Begin(int clipX0, int clipY0, int clipX1, int clipY1);
    // Adds the part of every active edge inside pixel row py.
    void AccumulateRow(int py);
    // One edge piece inside the row: from x a to x b (local), signed height d.
    void AddSegment(float a, float b, float d);
    static float Fold(float winding, FillRule rule) {
        float v = std::fabs(winding);
        if (rule == FillRule::EvenOdd) {
            v = std::fmod(v, 2.f);
            if (v > 1.f) v = 2.f - v;
        }
        return std::min(v, 1.f);
    }

    std::vector<Edge> edges_;
    std::vector<int> active_;
    std::vector<float> acc_;
    std::vector<float> cover_;
    float minX_ = 0, minY_ = 0, maxX_ = 0, maxY_ = 0;
    // Current pass.
    int x0_ = 0, x1_ = 0, y0_ = 0, y1_ = 0;
    size_t next_ = 0;
    int rowMin_ = 0, rowMax_ = -1;
};

template <class RowFn>
void ScanlineRasterizer::Rasterize(FillRule rule, int clipX0, int clipY0, int clipX1, int clipY1,
                                   RowFn&& row) {
    if (!Begin(clipX0, clipY0, clipX1, clipY1)) return;
    const int width = x1_ - x0_;
    for (int py = y0_; py < y1_; ++py) {
        rowMin_ = width + 2;
        rowMax_ = -1;
        AccumulateRow(py);
        if (rowMax_ < 0) {
            if (next_ >= edges_.size() && active_.empty()) break;
            continue;
        }
        float sum = 0.f;
        const int last = std::min(rowMax_, width - 1);
        for (int i = rowMin_; i <= rowMax_; ++i) {
            sum += acc_[static_cast<size_t>(i)];
            acc_[static_cast<size_t>(i)] = 0.f;
            cover_[static_cast<size_t>(i)] = Fold(sum, rule);
        }
        if (last >= rowMin_) row(py, x0_ + rowMin_, x0_ + last + 1, cover_.data() + rowMin_);
    }
    active_.clear();
}

}  // namespace engine
