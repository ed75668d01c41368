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
    bool Empty() const { return _edges.empty(); }
    // Bounds of the edges added so far.
    float MinX() const { return _minX; }
    float MinY() const { return _minY; }
    float MaxX() const { return _maxX; }
    float MaxY() const { return _maxY; }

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

    std::vector<Edge> _edges;
    std::vector<int> _active;
    std::vector<float> _acc;
    std::vector<float> _cover;
    float _minX = 0, _minY = 0, _maxX = 0, _maxY = 0;
    // Current pass.
    int _x0 = 0, _x1 = 0, _y0 = 0, _y1 = 0;
    size_t _next = 0;
    int _rowMin = 0, _rowMax = -1;
};

template <class RowFn>
void ScanlineRasterizer::Rasterize(FillRule rule, int clipX0, int clipY0, int clipX1, int clipY1,
                                   RowFn&& row) {
    if (!Begin(clipX0, clipY0, clipX1, clipY1)) return;
    const int width = _x1 - _x0;
    for (int py = _y0; py < _y1; ++py) {
        _rowMin = width + 2;
        _rowMax = -1;
        AccumulateRow(py);
        if (_rowMax < 0) {
            if (_next >= _edges.size() && _active.empty()) break;
            continue;
        }
        float sum = 0.f;
        const int last = std::min(_rowMax, width - 1);
        for (int i = _rowMin; i <= _rowMax; ++i) {
            sum += _acc[static_cast<size_t>(i)];
            _acc[static_cast<size_t>(i)] = 0.f;
            _cover[static_cast<size_t>(i)] = Fold(sum, rule);
        }
        if (last >= _rowMin) row(py, _x0 + _rowMin, _x0 + last + 1, _cover.data() + _rowMin);
    }
    _active.clear();
}

}  // namespace engine
