#include "engine/render/Path2D.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
constexpr float kDegToRad = 0.017453292519943295f;
constexpr float kPi = 3.14159265358979f;

Vec2 OnCircle(Vec2 c, float r, float radians) {
    return {c.x + r * std::cos(radians), c.y + r * std::sin(radians)};
}
}  // namespace

int Path2D::CircleSegments(float radius) {
    // Sagitta r(1 - cos(pi/n)) ~ r pi^2 / (2 n^2) <= 0.05 px.
    const float n = kPi * std::sqrt(std::max(radius, 0.f) * 10.f);
    return std::clamp(static_cast<int>(std::ceil(n)), 8, 512);
}

void Path2D::Begin(Vec2 p) {
    if (_open) _contours.back().closed = false;
    _contours.push_back({static_cast<int>(_points.size()), 0, false});
    _open = true;
    Append(p);
}

void Path2D::Append(Vec2 p) {
    _points.push_back(p);
    ++_contours.back().count;
}

Path2D& Path2D::MoveTo(Vec2 p) {
    Begin(p);
    return *this;
}

Path2D& Path2D::LineTo(Vec2 p) {
    if (!_open) {
        Begin(p);
    } else if (!(p == Current())) {
        Append(p);
    }
    return *this;
}

Path2D& Path2D::QuadTo(Vec2 control, Vec2 p) {
    if (!_open) Begin(control);
    const Vec2 p0 = Current();
    const float len = (Vec2::Distance(p0, control) + Vec2::Distance(control, p)) * _detail;
    const int n = std::clamp(static_cast<int>(std::sqrt(len) * 1.5f), 2, 128);
    for (int i = 1; i <= n; ++i) {
        const float t = static_cast<float>(i) / n, u = 1.f - t;
        Append(p0 * (u * u) + control * (2.f * u * t) + p * (t * t));
    }
    return *this;
}

Path2D& Path2D::CubicTo(Vec2 c1, Vec2 c2, Vec2 p) {
    if (!_open) Begin(c1);
    const Vec2 p0 = Current();
    const float len =
        (Vec2::Distance(p0, c1) + Vec2::Distance(c1, c2) + Vec2::Distance(c2, p)) * _detail;
    const int n = std::clamp(static_cast<int>(std::sqrt(len) * 1.8f), 3, 160);
    for (int i = 1; i <= n; ++i) {
        const float t = static_cast<float>(i) / n, u = 1.f - t;
        Append(p0 * (u * u * u) + c1 * (3.f * u * u * t) + c2 * (3.f * u * t * t) +
               p * (t * t * t));
    }
    return *this;
}

Path2D& Path2D::ArcTo(Vec2 center, float radius, float a0Degrees, float a1Degrees) {
    const float a0 = a0Degrees * kDegToRad, a1 = a1Degrees * kDegToRad;
    const float sweep = a1 - a0;
    const int n = std::max(1, static_cast<int>(std::ceil(CircleSegments(radius * _detail) *
                                                         std::fabs(sweep) / (2.f * kPi))));
    LineTo(OnCircle(center, radius, a0));
    for (int i = 1; i <= n; ++i) LineTo(OnCircle(center, radius, a0 + sweep * i / n));
    return *this;
}

Path2D& Path2D::Close() {
    if (_open) {
        Contour& c = _contours.back();
        // A repeated first point adds nothing to a closed contour.
        if (c.count > 1 && _points.back() == _points[static_cast<size_t>(c.first)]) {
            _points.pop_back();
            --c.count;
        }
        c.closed = true;
        _open = false;
    }
    return *this;
}

Path2D& Path2D::Circle(Vec2 center, float radius) { return Ellipse(center, radius, radius); }

Path2D& Path2D::Ellipse(Vec2 center, float rx, float ry, float rotationDegrees) {
    const int n = CircleSegments(std::max(rx, ry) * _detail);
    const float rot = rotationDegrees * kDegToRad;
    const float cr = std::cos(rot), sr = std::sin(rot);
    Begin({center.x + rx * cr, center.y + rx * sr});
    for (int i = 1; i < n; ++i) {
        const float a = 2.f * kPi * i / n;
        const float x = rx * std::cos(a), y = ry * std::sin(a);
        Append({center.x + x * cr - y * sr, center.y + x * sr + y * cr});
    }
    return Close();
}

Path2D& Path2D::Rect(float x, float y, float w, float h) {
    Begin({x, y});
    Append({x + w, y});
    Append({x + w, y + h});
    Append({x, y + h});
    return Close();
}

Path2D& Path2D::RoundRect(float x, float y, float w, float h, float radius) {
    const float r = std::clamp(radius, 0.f, std::min(w, h) * 0.5f);
    if (r <= 0.f) return Rect(x, y, w, h);
    _open = false;
    ArcTo({x + w - r, y + r}, r, -90.f, 0.f);
    ArcTo({x + w - r, y + h - r}, r, 0.f, 90.f);
    ArcTo({x + r, y + h - r}, r, 90.f, 180.f);
    ArcTo({x + r, y + r}, r, 180.f, 270.f);
    return Close();
}

Path2D& Path2D::Polygon(const Vec2* points, int count) {
    if (count <= 0) return *this;
    Begin(points[0]);
    for (int i = 1; i < count; ++i) Append(points[i]);
    return Close();
}

Path2D& Path2D::Star(Vec2 center, float outer, float inner, int tips, float rotationDegrees) {
    const float rot = rotationDegrees * kDegToRad;
    for (int i = 0; i < tips * 2; ++i) {
        const float a = rot + kPi * i / tips;
        const Vec2 p = OnCircle(center, (i % 2 == 0) ? outer : inner, a);
        if (i == 0)
            Begin(p);
        else
            Append(p);
    }
    return Close();
}

Path2D& Path2D::Gear(Vec2 center, float outer, float inner, int teeth, float toothFraction) {
    // Each tooth: a flat top on the outer circle, slanted flanks, a root arc on the inner one.
    const float step = 2.f * kPi / teeth;
    const float top = step * toothFraction * 0.5f;
    const float flank = step * 0.12f;
    bool first = true;
    for (int i = 0; i < teeth; ++i) {
        const float a = step * i - kPi * 0.5f;
        const float angles[4] = {a - top - flank, a - top, a + top, a + top + flank};
        const float radii[4] = {inner, outer, outer, inner};
        for (int k = 0; k < 4; ++k) {
            const Vec2 p = OnCircle(center, radii[k], angles[k]);
            if (first) {
                Begin(p);
                first = false;
            } else {
                Append(p);
            }
        }
    }
    return Close();
}

Path2D& Path2D::ReverseLast() {
    if (_contours.empty()) return *this;
    const Contour& c = _contours.back();
    std::reverse(_points.begin() + c.first, _points.begin() + c.first + c.count);
    return *this;
}

void Path2D::Clear() {
    _points.clear();
    _contours.clear();
    _open = false;
}

}  // namespace engine
