#include "engine/render/Canvas2D.h"

#include <cmath>

#include "engine/render/Canvas2DBlend.h"

namespace engine {

using namespace canvas_detail;

namespace {

constexpr float kDegToRad = 0.017453292519943295f;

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

Canvas2D::Canvas2D(Image& target) : _image(&target) {
    _state.clipX1 = target.width;
    _state.clipY1 = target.height;
}

void Canvas2D::Save() { _saved.push_back(_state); }

void Canvas2D::Restore() {
    if (_saved.empty()) return;
    _state = _saved.back();
    _saved.pop_back();
}

void Canvas2D::Translate(float x, float y) {
    Affine m;
    m.e = x;
    m.f = y;
    _state.transform = _state.transform.Then(m);
}

void Canvas2D::Rotate(float degrees) {
    const float r = degrees * kDegToRad;
    Affine m;
    m.a = std::cos(r);
    m.b = std::sin(r);
    m.c = -m.b;
    m.d = m.a;
    _state.transform = _state.transform.Then(m);
}

void Canvas2D::Scale(float sx, float sy) {
    Affine m;
    m.a = sx;
    m.d = sy;
    _state.transform = _state.transform.Then(m);
}

void Canvas2D::ClipRect(int x, int y, int w, int h) {
    _state.clipX0 = std::max(_state.clipX0, x);
    _state.clipY0 = std::max(_state.clipY0, y);
    _state.clipX1 = std::min(_state.clipX1, x + w);
    _state.clipY1 = std::min(_state.clipY1, y + h);
}

void Canvas2D::Clear(Color c) {
    std::fill(_image->pixels.begin(), _image->pixels.end(), c.ToRGBA8());
}

void Canvas2D::DrawImage(const Image& src, int x, int y) {
    const int x0 = std::max(x, _state.clipX0), x1 = std::min(x + src.width, _state.clipX1);
    const int y0 = std::max(y, _state.clipY0), y1 = std::min(y + src.height, _state.clipY1);
    if (x1 <= x0 || y1 <= y0) return;
    for (int row = y0; row < y1; ++row) {
        uint32_t* d = _image->pixels.data() + static_cast<size_t>(row) * _image->width + x0;
        const uint32_t* s = src.pixels.data() + static_cast<size_t>(row - y) * src.width + (x0 - x);
        const int n = x1 - x0;
        const float o = _state.opacity;
        switch (_state.blend) {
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

}  // namespace engine
