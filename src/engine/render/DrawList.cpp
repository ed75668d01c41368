#include "engine/render/DrawList.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/render/Font.h"
#include "engine/render/Sprites.h"
#include "engine/render/TextLayout.h"

namespace engine {
namespace {

inline uint32_t Pack(Color c) { return c.ToRGBA8(); }

// Two triangles (a, b, c) and (a, c, d) of a quad whose corners go round in order.
inline int* PutQuad(int* idx, int a, int b, int c, int d) {
    idx[0] = a;
    idx[1] = b;
    idx[2] = c;
    idx[3] = a;
    idx[4] = c;
    idx[5] = d;
    return idx + 6;
}

inline uint32_t Modulate(uint32_t rgba, Color tint) {
    const float r = static_cast<float>(rgba & 0xFF) * tint.r;
    const float g = static_cast<float>((rgba >> 8) & 0xFF) * tint.g;
    const float b = static_cast<float>((rgba >> 16) & 0xFF) * tint.b;
    const float a = static_cast<float>(rgba >> 24) * tint.a;
    auto byte = [](float v) -> uint32_t {
        return static_cast<uint32_t>(std::clamp(v, 0.f, 255.f) + 0.5f);
    };
    return byte(r) | (byte(g) << 8) | (byte(b) << 16) | (byte(a) << 24);
}

inline Vec2 Perp(Vec2 v) { return {-v.y, v.x}; }

inline Vec2 Normalized(Vec2 v, Vec2 fallback) {
    const float len = v.Length();
    return len > 1e-12f ? v / len : fallback;
}

}  // namespace

void DrawList::Begin(const Affine2D& view, RectInt bounds) {
    _view = view;
    _vertices.clear();
    _indices.clear();
    _items.clear();
    _order.clear();
    _sortedIndices.clear();
    _batches.clear();
    _clips.clear();
    _clips.push_back(bounds);
    _clipStack.clear();
    _clipStack.push_back(0);
    _textCount = 0;
}

void DrawList::PushClip(const Rect& rect, const Affine2D& model) {
    const Affine2D m = _view * model;
    const Vec2 p[4] = {m.Apply(rect.min()), m.Apply({rect.xMax(), rect.y}), m.Apply(rect.max()),
                       m.Apply({rect.x, rect.yMax()})};
    float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
    for (const Vec2& q : p) {
        x0 = std::min(x0, q.x);
        x1 = std::max(x1, q.x);
        y0 = std::min(y0, q.y);
        y1 = std::max(y1, q.y);
    }
    const int ix0 = static_cast<int>(std::floor(x0 + 0.5f)),
              iy0 = static_cast<int>(std::floor(y0 + 0.5f));
    const int ix1 = static_cast<int>(std::floor(x1 + 0.5f)),
              iy1 = static_cast<int>(std::floor(y1 + 0.5f));
    const RectInt r = RectInt{ix0, iy0, ix1 - ix0, iy1 - iy0}.Intersect(_clips[_clipStack.back()]);
    _clips.push_back(r);
    _clipStack.push_back(static_cast<uint16_t>(_clips.size() - 1));
}

void DrawList::PopClip() {
    if (_clipStack.size() > 1) _clipStack.pop_back();
}

uint32_t DrawList::Append(TextureId texture, SortKey key, int vertexCount, int indexCount,
                          Vertex*& v, int*& idx) {
    const uint64_t packed = key.Packed();
    const uint16_t clip = _clipStack.back();
    const uint32_t base = static_cast<uint32_t>(_vertices.size());
    const uint32_t firstIndex = static_cast<uint32_t>(_indices.size());
    Item* last = _items.empty() ? nullptr : &_items.back();
    if (last && last->key == packed && last->texture == texture && last->clip == clip) {
        // Same place in the order as the previous geometry: one item, drawn in submission order.
        last->vertexCount += static_cast<uint32_t>(vertexCount);
        last->indexCount += static_cast<uint32_t>(indexCount);
    } else {
        _items.push_back({packed, texture, base, static_cast<uint32_t>(vertexCount), firstIndex,
                          static_cast<uint32_t>(indexCount), clip, texture == kNoTexture});
    }
    _vertices.resize(base + static_cast<size_t>(vertexCount));
    _indices.resize(firstIndex + static_cast<size_t>(indexCount));
    v = _vertices.data() + base;
    idx = _indices.data() + firstIndex;
    return base;
}

void DrawList::AddQuad(TextureId texture, const Vec2 (&corners)[4], const Vec2 (&uvs)[4],
                       Color color, const Affine2D& model, SortKey key) {
    Vertex* v;
    int* idx;
    const int base = static_cast<int>(Append(texture, key, 4, 6, v, idx));
    const Affine2D m = _view * model;
    const uint32_t rgba = Pack(color);
    for (int i = 0; i < 4; ++i) v[i] = {m.Apply(corners[i]), rgba, uvs[i]};
    PutQuad(idx, base, base + 1, base + 2, base + 3);
}

void DrawList::AddSprite(const Sprite& sprite, const Affine2D& model, Color color, SortKey key,
                         bool flipX, bool flipY) {
    Sprites::EnsurePicture(sprite);
    const Rect b = sprite.localBounds();
    float u0 = sprite.uvMin.x, u1 = sprite.uvMax.x;
    float vTop = sprite.uvMin.y, vBottom = sprite.uvMax.y;
    if (flipX) std::swap(u0, u1);
    if (flipY) std::swap(vTop, vBottom);
    const Vec2 corners[4] = {b.min(), {b.xMax(), b.y}, b.max(), {b.x, b.yMax()}};
    const Vec2 uvs[4] = {{u0, vBottom}, {u1, vBottom}, {u1, vTop}, {u0, vTop}};
    AddQuad(sprite.texture, corners, uvs, color, model, key);
}

void DrawList::AddSprite(const Sprite& sprite, const Rect& b, const Affine2D& model, Color color,
                         SortKey key) {
    Sprites::EnsurePicture(sprite);
    const Vec2 corners[4] = {b.min(), {b.xMax(), b.y}, b.max(), {b.x, b.yMax()}};
    const Vec2 uvs[4] = {{sprite.uvMin.x, sprite.uvMax.y},
                         {sprite.uvMax.x, sprite.uvMax.y},
                         {sprite.uvMax.x, sprite.uvMin.y},
                         {sprite.uvMin.x, sprite.uvMin.y}};
    AddQuad(sprite.texture, corners, uvs, color, model, key);
}

void DrawList::AddSlicedSprite(const Sprite& sprite, const Rect& rect, const Affine2D& model,
                               Color color, SortKey key, float unitsPerPixel) {
    const SpriteBorder& br = sprite.border;
    if (!br.any()) {
        AddSprite(sprite, rect, model, color, key);
        return;
    }
    Sprites::EnsurePicture(sprite);
    const SizeInt tex = Textures::Size(sprite.texture);
    const float iw = tex.width > 0 ? 1.f / static_cast<float>(tex.width) : 0.f;
    const float ih = tex.height > 0 ? 1.f / static_cast<float>(tex.height) : 0.f;
    float left = br.left * unitsPerPixel, right = br.right * unitsPerPixel;
    float bottom = br.bottom * unitsPerPixel, top = br.top * unitsPerPixel;
    // Borders wider than the rectangle shrink together so that the corners meet.
    if (left + right > rect.width && left + right > 0.f) {
        const float k = rect.width / (left + right);
        left *= k;
        right *= k;
    }
    if (bottom + top > rect.height && bottom + top > 0.f) {
        const float k = rect.height / (bottom + top);
        bottom *= k;
        top *= k;
    }
    const float xs[4] = {rect.x, rect.x + left, rect.xMax() - right, rect.xMax()};
    const float ys[4] = {rect.y, rect.y + bottom, rect.yMax() - top, rect.yMax()};
    const float us[4] = {sprite.uvMin.x, sprite.uvMin.x + br.left * iw,
                         sprite.uvMax.x - br.right * iw, sprite.uvMax.x};
    // Rows of the picture run top to bottom: the bottom edge has the largest v.
    const float vs[4] = {sprite.uvMax.y, sprite.uvMax.y - br.bottom * ih,
                         sprite.uvMin.y + br.top * ih, sprite.uvMin.y};
    Vertex* v;
    int* idx;
    const int base = static_cast<int>(Append(sprite.texture, key, 16, 54, v, idx));
    const Affine2D m = _view * model;
    const uint32_t rgba = Pack(color);
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 4; ++i) v[j * 4 + i] = {m.Apply({xs[i], ys[j]}), rgba, {us[i], vs[j]}};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            const int a = base + j * 4 + i;
            idx = PutQuad(idx, a, a + 1, a + 5, a + 4);
        }
}

void DrawList::AddRect(const Rect& b, const Affine2D& model, Color color, SortKey key) {
    const Vec2 corners[4] = {b.min(), {b.xMax(), b.y}, b.max(), {b.x, b.yMax()}};
    const Vec2 uvs[4] = {};
    AddQuad(kNoTexture, corners, uvs, color, model, key);
}

void DrawList::AddMesh(TextureId texture, const Vertex* vertices, int vertexCount,
                       const uint16_t* indices, int indexCount, const Affine2D& model, Color tint,
                       SortKey key) {
    if (vertexCount <= 0 || indexCount <= 0) return;
    Vertex* v;
    int* idx;
    const int base = static_cast<int>(Append(texture, key, vertexCount, indexCount, v, idx));
    const Affine2D m = _view * model;
    const bool plain = tint == Color::White();
    for (int i = 0; i < vertexCount; ++i)
        v[i] = {m.Apply(vertices[i].position),
                plain ? vertices[i].color : Modulate(vertices[i].color, tint), vertices[i].uv};
    for (int i = 0; i < indexCount; ++i)
        idx[i] = base + (indices[i] < vertexCount ? indices[i] : 0);
}

void DrawList::AddPolyline(const Vec2* points, int count, float startWidth, float endWidth,
                           Color startColor, Color endColor, const Affine2D& model, SortKey key,
                           const Sprite* sprite) {
    if (count < 2) return;
    if (sprite) Sprites::EnsurePicture(*sprite);
    // Lengths along the line (in list space) decide where widths and colours are taken.
    float total = 0.f;
    for (int i = 1; i < count; ++i)
        total += Vec2::Distance(model.Apply(points[i - 1]), model.Apply(points[i]));
    Vertex* v;
    int* idx;
    const TextureId tex = sprite ? sprite->texture : kNoTexture;
    const int base = static_cast<int>(Append(tex, key, count * 2, (count - 1) * 6, v, idx));
    const float u0 = sprite ? sprite->uvMin.x : 0.f, u1 = sprite ? sprite->uvMax.x : 0.f;
    const float vSide0 = sprite ? sprite->uvMax.y : 0.f, vSide1 = sprite ? sprite->uvMin.y : 0.f;
    Vec2 prevDir{1.f, 0.f};
    float along = 0.f;
    for (int i = 0; i < count; ++i) {
        const Vec2 p = model.Apply(points[i]);
        const Vec2 prevP = i > 0 ? model.Apply(points[i - 1]) : p;
        const Vec2 nextP = i + 1 < count ? model.Apply(points[i + 1]) : p;
        if (i > 0) along += Vec2::Distance(prevP, p);
        const Vec2 dIn = i > 0 ? Normalized(p - prevP, prevDir) : Normalized(nextP - p, prevDir);
        const Vec2 dOut = i + 1 < count ? Normalized(nextP - p, dIn) : dIn;
        prevDir = dOut;
        Vec2 normal = Perp(Normalized(dIn + dOut, dIn));
        // Mitre: lengthen the offset so that both edges stay parallel to their segments.
        const float cosHalf = Vec2::Dot(normal, Perp(dIn));
        const float miter = std::min(cosHalf > 0.25f ? 1.f / cosHalf : 4.f, 4.f);
        const float t =
            total > 0.f ? along / total : static_cast<float>(i) / static_cast<float>(count - 1);
        const float half = 0.5f * (startWidth + (endWidth - startWidth) * t) * miter;
        const uint32_t rgba = Pack(Color::Lerp(startColor, endColor, t));
        const float u = u0 + (u1 - u0) * t;
        v[i * 2] = {_view.Apply(p + normal * half), rgba, {u, vSide1}};
        v[i * 2 + 1] = {_view.Apply(p - normal * half), rgba, {u, vSide0}};
    }
    for (int i = 0; i + 1 < count; ++i) {
        const int a = base + i * 2;
        idx = PutQuad(idx, a, a + 1, a + 3, a + 2);
    }
}

void DrawList::AddText(TextLayout& layout, const Affine2D& model, Color tint, SortKey key) {
    if (_recordTexts)
        RecordText(layout.plainText(), model.Apply({layout.width() * 0.5f, layout.height() * 0.5f}),
                   tint);
    Font* font = layout.font();
    if (!font || layout.glyphs().empty() || tint.a <= 0.f) return;
    const Affine2D m = _view * model;
    const float size = layout.style().size;
    const int bucket = Font::PixelBucket(size * m.VerticalScale());
    const float k = size / static_cast<float>(bucket);
    const uint32_t tintRgba = Pack(tint);
    if (const TextLayout::BakedImage* baked =
            layout.BakedFor(bucket, (tintRgba & 0x00FFFFFFu) == 0x00FFFFFFu)) {
        const Vec2 corners[4] = {{baked->x0, baked->y1},
                                 {baked->x1, baked->y1},
                                 {baked->x1, baked->y0},
                                 {baked->x0, baked->y0}};
        const RectInt& u = baked->used;
        const Vec2 uv0 =
            Textures::Uv(baked->slot.texture, {static_cast<float>(u.x), static_cast<float>(u.y)});
        const Vec2 uv1 = Textures::Uv(baked->slot.texture,
                                      {static_cast<float>(u.xMax()), static_cast<float>(u.yMax())});
        const Vec2 uvs[4] = {{uv0.x, uv1.y}, uv1, {uv1.x, uv0.y}, uv0};
        AddQuad(baked->slot.texture, corners, uvs, tint, model, key);
        return;
    }
    const float tintAlpha = std::clamp(tint.a, 0.f, 1.f);
    TextureId uvTexture = kNoTexture;
    float iw = 0.f, ih = 0.f;
    for (const LaidGlyph& g : layout.glyphs()) {
        const GlyphImage& gi = font->Glyph(g.glyph, bucket);
        if (gi.texture == kNoTexture) continue;
        uint32_t rgba = tintRgba;
        if (g.tagged) {
            const uint32_t a =
                static_cast<uint32_t>(static_cast<float>(g.color >> 24) * tintAlpha + 0.5f);
            rgba = (g.color & 0x00FFFFFFu) | (a << 24);
        }
        const float x0 = g.x + gi.x0 * k, x1 = g.x + gi.x1 * k;
        const float y0 = g.y + gi.y0 * k, y1 = g.y + gi.y1 * k;  // y0 is the top (y down)
        if (gi.texture != uvTexture) {
            uvTexture = gi.texture;
            const SizeInt ts = Textures::Size(gi.texture);
            iw = 1.f / static_cast<float>(ts.width);
            ih = 1.f / static_cast<float>(ts.height);
        }
        const float u0 = static_cast<float>(gi.rect.x) * iw,
                    u1 = static_cast<float>(gi.rect.xMax()) * iw;
        const float v0 = static_cast<float>(gi.rect.y) * ih,
                    v1 = static_cast<float>(gi.rect.yMax()) * ih;
        Vertex* v;
        int* idx;
        const int base = static_cast<int>(Append(gi.texture, key, 4, 6, v, idx));
        v[0] = {m.Apply({x0, y1}), rgba, {u0, v1}};
        v[1] = {m.Apply({x1, y1}), rgba, {u1, v1}};
        v[2] = {m.Apply({x1, y0}), rgba, {u1, v0}};
        v[3] = {m.Apply({x0, y0}), rgba, {u0, v0}};
        PutQuad(idx, base, base + 1, base + 2, base + 3);
    }
}

void DrawList::RecordText(std::string_view text, Vec2 position, Color color) {
    if (!_recordTexts) return;
    if (static_cast<size_t>(_textCount) == _texts.size()) _texts.emplace_back();
    TextRecord& r = _texts[static_cast<size_t>(_textCount++)];
    r.text.assign(text.data(), text.size());
    r.position = position;
    r.color = color;
}

TextureId DrawList::BatchTextureFor(size_t orderPos, TextureId current) const {
    if (current != kNoTexture && Textures::HasSolidTexel(current)) return current;
    for (size_t i = orderPos + 1; i < _order.size(); ++i) {
        const Item& it = _items[_order[i].item];
        if (!it.solid && Textures::HasSolidTexel(it.texture)) return it.texture;
    }
    return Textures::White();
}

void DrawList::Finish() {
    _order.clear();
    bool sorted = true;
    for (uint32_t i = 0; i < _items.size(); ++i) {
        if (i > 0 && _items[i].key < _items[i - 1].key) sorted = false;
        _order.push_back({_items[i].key, i});
    }
    if (!sorted)
        std::sort(_order.begin(), _order.end(), [](const Order& a, const Order& b) {
            return a.key < b.key || (a.key == b.key && a.item < b.item);
        });
    // Grown by half again when short: from an empty list a plain resize would allocate at every
    // new high of a frame's triangles.
    if (_sortedIndices.capacity() < _indices.size())
        _sortedIndices.reserve(_indices.size() + _indices.size() / 2);
    _sortedIndices.resize(_indices.size());
    _batches.clear();
    int out = 0;
    for (size_t pos = 0; pos < _order.size(); ++pos) {
        const Item& it = _items[_order[pos].item];
        if (it.indexCount == 0) continue;
        const TextureId current = _batches.empty() ? kNoTexture : _batches.back().texture;
        const TextureId tex = it.solid ? BatchTextureFor(pos, current) : it.texture;
        if (it.solid) {
            const Vec2 uv = Textures::SolidTexel(tex);
            for (uint32_t k = 0; k < it.vertexCount; ++k) _vertices[it.firstVertex + k].uv = uv;
        }
        const RectInt& clip = _clips[it.clip];
        if (_batches.empty() || _batches.back().texture != tex || _batches.back().clip != clip)
            _batches.push_back({tex, out, 0, clip});
        std::memcpy(_sortedIndices.data() + out, _indices.data() + it.firstIndex,
                    it.indexCount * sizeof(int));
        out += static_cast<int>(it.indexCount);
        _batches.back().indexCount += static_cast<int>(it.indexCount);
    }
    _sortedIndices.resize(static_cast<size_t>(out));
}

}  // namespace engine
