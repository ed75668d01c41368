#pragma once
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vec2.h"
#include "engine/render/Image.h"
#include "engine/render/Paint2D.h"
#include "engine/render/Path2D.h"
#include "engine/render/ScanlineRasterizer.h"

namespace engine {

// Anti-aliased software drawing into an Image (straight-alpha RGBA8): filled paths with
// either fill rule, strokes with round joins and caps, gradients, blurred silhouettes for
// soft shadows and glows, image compositing, an affine transform and a clip rectangle.
// Generated art is drawn with it at start-up; one canvas reuses its buffers across calls.
class Canvas2D {
  public:
    enum class Blend {
        SourceOver,      // paint over what is there
        SourceAtop,      // paint only over what is there, in proportion to its alpha (keeps it)
        DestinationOut,  // erase the target where the shape covers
        Add,             // additive light (glows, sparkles)
    };
    struct Affine {
        float a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;  // x' = a x + c y + e, y' = b x + d y + f
        Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + e, b * p.x + d * p.y + f}; }
        Affine Then(const Affine& local) const;  // this * local
        Affine Inverse() const;
        float Scale() const;  // geometric mean of the axis scales
    };

    explicit Canvas2D(Image& target);
    Image& Target() { return *_image; }
    int Width() const { return _image->width; }
    int Height() const { return _image->height; }

    // State: transform, clip, blend and opacity are saved and restored together.
    void Save();
    void Restore();
    void Translate(float x, float y);
    void Translate(Vec2 v) { Translate(v.x, v.y); }
    void Rotate(float degrees);  // clockwise on screen (y points down)
    void Scale(float sx, float sy);
    void Scale(float s) { Scale(s, s); }
    void ResetTransform() { _state.transform = Affine{}; }
    const Affine& Transform() const { return _state.transform; }
    // Clip to a rectangle in device pixels, intersected with the current clip.
    void ClipRect(int x, int y, int w, int h);
    void SetBlend(Blend b) { _state.blend = b; }
    void SetOpacity(float a) { _state.opacity = a; }

    void Clear(Color c);
    void Fill(const Path2D& path, const Paint2D& paint, FillRule rule = FillRule::NonZero);
    // Outline of width `width` around every contour, round joins and round caps.
    void Stroke(const Path2D& path, float width, const Paint2D& paint);
    // Blurred silhouette of the path, moved by `offset` device pixels: drop shadows and glows.
    // `softness` is the blur's standard deviation in device pixels.
    void FillSoft(const Path2D& path, const Paint2D& paint, float softness, Vec2 offset = {});

    // Shape helpers (user space).
    void FillRect(float x, float y, float w, float h, const Paint2D& paint);
    void FillRoundRect(float x, float y, float w, float h, float radius, const Paint2D& paint);
    void FillCircle(Vec2 c, float r, const Paint2D& paint);
    void FillEllipse(Vec2 c, float rx, float ry, const Paint2D& paint, float rotationDegrees = 0.f);
    // Annulus centred on radius r.
    void Ring(Vec2 c, float r, float width, const Paint2D& paint);
    void Line(Vec2 a, Vec2 b, float width, const Paint2D& paint);
    void Polyline(const Vec2* points, int count, float width, const Paint2D& paint,
                  bool closed = false);

    // Composites `src` with its top-left corner at device pixel (x, y), using the clip,
    // blend and opacity (the transform is not applied).
    void DrawImage(const Image& src, int x, int y);
    // Blurred silhouette of `src`'s alpha, painted with `color`, at device pixel (x, y).
    void DrawImageShadow(const Image& src, int x, int y, float softness, Color color);

    // Appends the outline of `path` stroked with `width` to `out` as closed contours that
    // fill correctly under the non-zero rule.
    static void StrokeToPath(const Path2D& path, float width, Path2D& out);

  private:
    struct State {
        Affine transform;
        int clipX0 = 0, clipY0 = 0, clipX1 = 0, clipY1 = 0;
        Blend blend = Blend::SourceOver;
        float opacity = 1.f;
    };
    // Transformed edges of the path, shifted by offset device pixels and scaled by scale.
    void LoadEdges(const Path2D& path, Vec2 offset, float scale = 1.f);
    void BlurMask(float* mask, int mw, int mh, int radius);
    // Paints through a coverage mask whose sample (0, 0) sits at device pixel
    // ((origin + 0.5) / scale - 0.5); scale < 1 for masks smaller than the device.
    void CompositeMask(const float* mask, int mw, int mh, float originX, float originY, float scale,
                       const Paint2D& paint);

    Image* _image;
    State _state;
    std::vector<State> _saved;
    ScanlineRasterizer _raster;
    struct Column {
        int i0, i1;
        float t;
    };
    std::vector<float> _mask;
    std::vector<float> _cov;
    std::vector<float> _rectCover;
    std::vector<Column> _cols;
    std::vector<float> _line;
    Path2D _scratch;
};

}  // namespace engine
