#pragma once
#include <vector>

#include "engine/math/Vec2.h"

namespace engine {

// A 2D shape outline made of contours, flattened to straight segments as it is built
// (curves and arcs turn into polylines fine enough for sub-pixel accuracy at scale 1).
// Coordinates are in the canvas' user space; the canvas transforms them when filling.
class Path2D {
  public:
    struct Contour {
        int first = 0;  // index of the first point in Points()
        int count = 0;  // number of points
        bool closed = false;
    };

    Path2D& MoveTo(Vec2 p);
    Path2D& LineTo(Vec2 p);
    Path2D& QuadTo(Vec2 control, Vec2 p);
    Path2D& CubicTo(Vec2 c1, Vec2 c2, Vec2 p);
    // Arc around `center` from angle a0 to a1 in degrees, measured from +x towards +y
    // (clockwise on screen, as y points down). Joins the current point with a straight
    // line, or starts a contour when there is none.
    Path2D& ArcTo(Vec2 center, float radius, float a0Degrees, float a1Degrees);
    Path2D& Close();

    // Whole closed contours.
    Path2D& Circle(Vec2 center, float radius);
    Path2D& Ellipse(Vec2 center, float rx, float ry, float rotationDegrees = 0.f);
    Path2D& Rect(float x, float y, float w, float h);
    // Corner radius is clamped to half the smaller side.
    Path2D& RoundRect(float x, float y, float w, float h, float radius);
    Path2D& Polygon(const Vec2* points, int count);
    Path2D& Polygon(const std::vector<Vec2>& points) {
        return Polygon(points.data(), static_cast<int>(points.size()));
    }
    // Star with `tips` points; the first tip points at `rotationDegrees` (-90 = up).
    Path2D& Star(Vec2 center, float outer, float inner, int tips, float rotationDegrees = -90.f);
    // Cog wheel outline: `teeth` flat-topped teeth between radii inner and outer.
    Path2D& Gear(Vec2 center, float outer, float inner, int teeth, float toothFraction = 0.5f);

    // Reverses the direction of the last contour (for holes under the non-zero rule).
    Path2D& ReverseLast();

    // Flattening detail: curves and circles get enough segments for drawing at this scale.
    void SetDetail(float scale) { _detail = scale > 0.f ? scale : 1.f; }
    float Detail() const { return _detail; }

    void Clear();
    bool Empty() const { return _points.empty(); }
    const std::vector<Vec2>& Points() const { return _points; }
    const std::vector<Contour>& Contours() const { return _contours; }

    // How many segments a full circle of this radius needs for ~0.05 px error.
    static int CircleSegments(float radius);

  private:
    void Begin(Vec2 p);
    void Append(Vec2 p);
    Vec2 Current() const { return _points.back(); }
    bool _open = false;  // a contour is being built
    float _detail = 1.f;
    std::vector<Vec2> _points;
    std::vector<Contour> _contours;
};

}  // namespace engine
