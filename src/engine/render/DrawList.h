#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Color.h"
#include "engine/render/Affine2D.h"
#include "engine/render/Rect.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/render/Vertex.h"

namespace engine {

class TextLayout;

// Where geometry goes in the drawing order: by sorting layer, then sorting order, then
// sequence (a renderer's creation number), then submission order.
struct SortKey {
    int16_t layer = 0;
    int16_t order = 0;
    uint32_t sequence = 0;

    constexpr uint64_t Packed() const {
        return (static_cast<uint64_t>(static_cast<uint16_t>(layer) ^ 0x8000u) << 48) |
               (static_cast<uint64_t>(static_cast<uint16_t>(order) ^ 0x8000u) << 32) | sequence;
    }
    static constexpr int16_t Clamp(int v) {
        return static_cast<int16_t>(v < -32768 ? -32768 : (v > 32767 ? 32767 : v));
    }
};

// Consecutive sorted geometry with the same texture and clip: one SDL_RenderGeometry call.
struct DrawBatch {
    TextureId texture = kNoTexture;
    int firstIndex = 0;
    int indexCount = 0;
    RectInt clip;  // pixels, rows top to bottom
};

// A text that was drawn, kept when recording is on (tests and headless checks).
struct TextRecord {
    std::string text;
    Vec2 position;  // list space: world units or reference pixels
    Color color;
};

// Textured, tinted triangles submitted in any order during a frame, then sorted stably and
// merged into batches. Positions are given in the list's space (world units for the world
// pass, reference pixels for the overlay) through a `model` map and stored in window pixels
// through the list's view, so that finishing the frame only reorders indices.
//
// Geometry with texture kNoTexture (AddRect, solid lines) samples the white texel of the
// texture its batch uses, so solid shapes between sprites of one atlas page stay in one batch.
// Nothing here allocates once the buffers have grown to a frame's size.
class DrawList {
  public:
    // Starts a frame: `view` maps list space to window pixels; `bounds` is the clip (viewport).
    void Begin(const Affine2D& view, RectInt bounds);
    // Sorts and batches what was submitted.
    void Finish();

    const Affine2D& view() const { return _view; }
    RectInt bounds() const { return _clips.empty() ? RectInt{} : _clips[0]; }

    // Clips later geometry to `rect` (in `model` space, axis-aligned after mapping), within the
    // current clip. Pops restore the previous clip.
    void PushClip(const Rect& rect, const Affine2D& model = Affine2D::Identity());
    void PopClip();

    // A quad with corners in `model` space (bottom-left, bottom-right, top-right, top-left).
    void AddQuad(TextureId texture, const Vec2 (&corners)[4], const Vec2 (&uvs)[4], Color color,
                 const Affine2D& model, SortKey key);
    // A sprite at its natural size around its pivot, `model` being the object's placement.
    void AddSprite(const Sprite& sprite, const Affine2D& model, Color color, SortKey key,
                   bool flipX = false, bool flipY = false);
    // A sprite stretched over `rect` (model space).
    void AddSprite(const Sprite& sprite, const Rect& rect, const Affine2D& model, Color color,
                   SortKey key);
    // A 9-slice sprite over `rect`: borders keep `unitsPerPixel` × their pixel size (clamped to
    // fit), edges and centre stretch. Without borders it is AddSprite over the rect.
    void AddSlicedSprite(const Sprite& sprite, const Rect& rect, const Affine2D& model, Color color,
                         SortKey key, float unitsPerPixel);
    // A solid rectangle.
    void AddRect(const Rect& rect, const Affine2D& model, Color color, SortKey key);
    // Triangles: vertex positions in model space, colours multiplied by `tint`, indices into
    // `vertices`.
    void AddMesh(TextureId texture, const Vertex* vertices, int vertexCount,
                 const uint16_t* indices, int indexCount, const Affine2D& model, Color tint,
                 SortKey key);
    // A polyline of two or more points (model space) with mitred joins; width and colour go
    // linearly from start to end. With a sprite, its picture is stretched along the line.
    void AddPolyline(const Vec2* points, int count, float startWidth, float endWidth,
                     Color startColor, Color endColor, const Affine2D& model, SortKey key,
                     const Sprite* sprite = nullptr);

    // A laid-out text. `model` maps layout space (x right, y down, layout units) into list
    // space; the on-screen size picks the glyphs' raster size. Runs with a <color> tag keep
    // their colour (its alpha multiplied by the tint's), the rest take the tint. A steady text
    // is drawn from its baked picture (see TextLayout), so call this once per frame per
    // layout. Recorded (see SetRecordTexts) at the block's centre.
    void AddText(TextLayout& layout, const Affine2D& model, Color tint, SortKey key);

    // Text records (see TextRecord) are kept only when this is on.
    void SetRecordTexts(bool on) { _recordTexts = on; }
    bool recordTexts() const { return _recordTexts; }
    void RecordText(std::string_view text, Vec2 position, Color color);
    std::span<const TextRecord> texts() const {
        return {_texts.data(), static_cast<size_t>(_textCount)};
    }

    // After Finish.
    const std::vector<Vertex>& vertices() const { return _vertices; }
    const std::vector<int>& sortedIndices() const { return _sortedIndices; }
    const std::vector<DrawBatch>& batches() const { return _batches; }
    int itemCount() const { return static_cast<int>(_items.size()); }
    int triangleCount() const { return static_cast<int>(_indices.size() / 3); }

  private:
    struct Item {
        uint64_t key;
        TextureId texture;
        uint32_t firstVertex, vertexCount;
        uint32_t firstIndex, indexCount;
        uint16_t clip;
        bool solid;
    };
    struct Order {
        uint64_t key;
        uint32_t item;
    };
    // Room for `vertexCount` vertices and `indexCount` indices in an item of (texture, key),
    // extending the last item when it matches. Returns the first new vertex's index.
    uint32_t Append(TextureId texture, SortKey key, int vertexCount, int indexCount, Vertex*& v,
                    int*& idx);
    TextureId BatchTextureFor(size_t orderPos, TextureId current) const;

    Affine2D _view;
    std::vector<Vertex> _vertices;
    std::vector<int> _indices;
    std::vector<Item> _items;
    std::vector<Order> _order;
    std::vector<int> _sortedIndices;
    std::vector<DrawBatch> _batches;
    std::vector<RectInt> _clips;
    std::vector<uint16_t> _clipStack;
    std::vector<TextRecord> _texts;
    int _textCount = 0;
    bool _recordTexts = false;
};

}  // namespace engine
