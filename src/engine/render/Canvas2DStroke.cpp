// Canvas2D: turning a path into the outline of its stroke.
#include <cmath>
#include <vector>

#include "engine/render/Canvas2D.h"
#include "engine/render/Canvas2DBlend.h"

namespace engine {

using namespace canvas_detail;

namespace {

// Builds one side of a stroke outline: offset points along the left normal of the walk
// through `pts`, round arcs on the outer side of each turn, and on the inner side a
// detour through the vertex itself, which keeps the non-zero winding of the outline
// right without computing where the inner offsets cross.
class StrokeSide {
  public:
    StrokeSide(std::vector<Vec2>& out, float halfWidth, float detail)
        : _out(out), _hw(halfWidth), _detail(detail) {}

    static Vec2 Dir(Vec2 a, Vec2 b) {
        const Vec2 d = b - a;
        const float l = d.Length();
        return l > 0.f ? d / l : Vec2{};
    }
    Vec2 Normal(Vec2 d) const { return Vec2{-d.y, d.x} * _hw; }

    void Join(Vec2 p, Vec2 d1, Vec2 d2) {
        const Vec2 n1 = Normal(d1), n2 = Normal(d2);
        const float cross = d1.x * d2.y - d1.y * d2.x;
        const float dot = Vec2::Dot(d1, d2);
        if (std::fabs(cross) < 1e-4f && dot > 0.f) {
            _out.push_back(p + n1);
        } else if (cross > 0.f) {  // turning towards this side: the inner side
            _out.push_back(p + n1);
            _out.push_back(p);
            _out.push_back(p + n2);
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
            std::max(1, static_cast<int>(std::ceil(Path2D::CircleSegments(_hw * _detail) *
                                                   std::fabs(sweep) / 6.2831853f)));
        for (int k = 0; k <= steps; ++k) {
            const float a = a1 + sweep * k / steps;
            _out.push_back({p.x + _hw * std::cos(a), p.y + _hw * std::sin(a)});
        }
    }

    // Offsets along an open walk: first point, joins at the inner vertices, last point.
    void Walk(const Vec2* p, int n) {
        _out.push_back(p[0] + Normal(Dir(p[0], p[1])));
        for (int i = 1; i < n - 1; ++i) Join(p[i], Dir(p[i - 1], p[i]), Dir(p[i], p[i + 1]));
        _out.push_back(p[n - 1] + Normal(Dir(p[n - 2], p[n - 1])));
    }

    // A half-turn cap around p, from the left offset of direction d to its right offset.
    void Cap(Vec2 p, Vec2 d) {
        const Vec2 n = Normal(d);
        // Sweep from +n through +d to -n: the sign follows the turn from n to d.
        const float turn = n.x * d.y - n.y * d.x;
        Arc(p, n, -n, turn > 0.f ? 3.14159265f : -3.14159265f);
    }

  private:
    std::vector<Vec2>& _out;
    float _hw;
    float _detail;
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
