#include "engine/render/TextureAtlas.h"

#include <algorithm>

namespace engine {
namespace {

constexpr int kSolidBlock = 4;  // white pixels at the top-left of each page

inline uint32_t Alpha(uint32_t p) { return p >> 24; }

constexpr int kFirstPageRows = 256;  // stored at first; the page is square

AtlasRegion RegionOn(TextureId tex, RectInt r) { return {tex, r}; }

}  // namespace

void BleedTransparentEdges(Image& image) {
    const int w = image.width, h = image.height;
    if (w <= 0 || h <= 0) return;
    std::vector<uint32_t> src = image.pixels;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if (Alpha(src[static_cast<size_t>(y) * w + x]) != 0) continue;
            uint32_t r = 0, g = 0, b = 0, n = 0;
            for (int dy = -1; dy <= 1; ++dy) {
                const int yy = y + dy;
                if (yy < 0 || yy >= h) continue;
                for (int dx = -1; dx <= 1; ++dx) {
                    const int xx = x + dx;
                    if (xx < 0 || xx >= w) continue;
                    const uint32_t p = src[static_cast<size_t>(yy) * w + xx];
                    if (Alpha(p) == 0) continue;
                    r += p & 0xFF;
                    g += (p >> 8) & 0xFF;
                    b += (p >> 16) & 0xFF;
                    ++n;
                }
            }
            if (n) image.At(x, y) = (r / n) | ((g / n) << 8) | ((b / n) << 16);
        }
    }
}

TextureAtlas::TextureAtlas(int pageSize, int padding)
    : TextureAtlas({pageSize, pageSize}, padding) {}

TextureAtlas::TextureAtlas(SizeInt page, int padding)
    : _pageWidth(page.width), _pageHeight(page.height), _padding(padding) {}

TextureAtlas& TextureAtlas::Shared() {
    static TextureAtlas atlas({2048, 1024}, 2);
    return atlas;
}

TextureAtlas::Page& TextureAtlas::NewPage() {
    Page& p = _pages.emplace_back();
    p.texture = Textures::CreateLazy(_pageWidth, _pageHeight, kFirstPageRows, true);
    Image& img = Textures::MutablePixels(p.texture);
    for (int y = 0; y < kSolidBlock; ++y)
        for (int x = 0; x < kSolidBlock; ++x) img.At(x, y) = 0xFFFFFFFFu;
    const float mid = static_cast<float>(kSolidBlock) * 0.5f;
    Textures::SetSolidTexel(p.texture, {mid, mid});
    Textures::MarkChanged(p.texture, {0, 0, kSolidBlock + 1, kSolidBlock + 1});
    p.shelves.push_back({0, kSolidBlock + _padding, kSolidBlock + _padding});
    p.bottom = kSolidBlock + _padding;
    return p;
}

bool TextureAtlas::Place(Page& page, int w, int h, RectInt& out) {
    // Best fit: the lowest shelf that takes the height without wasting most of it.
    Shelf* best = nullptr;
    for (Shelf& s : page.shelves) {
        if (s.height < h || s.used + w > _pageWidth) continue;
        if (s.height > h * 2 + 8) continue;
        if (!best || s.height < best->height) best = &s;
    }
    if (!best) {
        if (page.bottom + h > _pageHeight || w > _pageWidth) return false;
        int rows = Textures::Pixels(page.texture).height;
        if (page.bottom + h > rows) {
            while (rows < page.bottom + h) rows *= 2;
            Textures::StoreRows(page.texture, std::min(rows, _pageHeight));
        }
        page.shelves.push_back({page.bottom, h, 0});
        page.bottom += h;
        best = &page.shelves.back();
    }
    out = {best->used, best->y, w, h};
    best->used += w;
    return true;
}

bool TextureAtlas::Allocate(int width, int height, AtlasRegion& out) {
    const int w = width + 2 * _padding, h = height + 2 * _padding;
    if (w > _pageWidth || h > _pageHeight) return false;
    RectInt slot;
    Page* page = nullptr;
    for (Page& p : _pages)
        if (Place(p, w, h, slot)) {
            page = &p;
            break;
        }
    if (!page) {
        page = &NewPage();
        if (!Place(*page, w, h, slot)) return false;
    }
    out = RegionOn(page->texture, {slot.x + _padding, slot.y + _padding, width, height});
    return true;
}

AtlasRegion TextureAtlas::Add(const Image& image) {
    if (image.empty()) return {};
    const AtlasRegion region = Reserve(image.width, image.height);
    Fill(region, image);
    return region;
}

AtlasRegion TextureAtlas::Reserve(int width, int height) {
    if (width <= 0 || height <= 0) return {};
    AtlasRegion region;
    const int most = std::min(_pageWidth / 4, _pageHeight / 2);
    const bool large = width > most || height > most;
    if (large || !Allocate(width, height, region))
        return RegionOn(Textures::Create(width, height, true), {0, 0, width, height});
    return region;
}

void TextureAtlas::Fill(const AtlasRegion& region, const Image& source) {
    const RectInt r = region.rect;
    if (region.texture == kNoTexture || source.width != r.width || source.height != r.height)
        return;
    Image image = source;
    BleedTransparentEdges(image);
    Image& page = Textures::MutablePixels(region.texture);
    // One repeated pixel is enough for bilinear filtering; a texture of its own has none.
    const SizeInt size = Textures::Size(region.texture);
    const bool own = r.x == 0 && r.y == 0 && size.width == r.width && size.height == r.height;
    const int pad = own ? 0 : std::min(_padding, 1);
    for (int y = -pad; y < r.height + pad; ++y) {
        const int sy = std::clamp(y, 0, r.height - 1);
        for (int x = -pad; x < r.width + pad; ++x) {
            const int sx = std::clamp(x, 0, r.width - 1);
            page.At(r.x + x, r.y + y) = image.At(sx, sy);
        }
    }
    Textures::MarkChanged(region.texture,
                          {r.x - pad, r.y - pad, r.width + 2 * pad, r.height + 2 * pad});
}

}  // namespace engine

namespace engine {
namespace {

inline int RoundUp(int v, int step) { return (v + step - 1) / step * step; }

}  // namespace

bool TextureAtlas::AllocateSlot(int width, int height, AtlasRegion& out) {
    const int w = RoundUp(std::max(width, 1), 16), h = RoundUp(std::max(height, 1), 8);
    auto it = _freeSlots.find({w, h});
    if (it != _freeSlots.end() && !it->second.empty()) {
        out = it->second.back();
        it->second.pop_back();
        return true;
    }
    return Allocate(w, h, out);
}

void TextureAtlas::ReleaseSlot(const AtlasRegion& slot) {
    if (slot.texture == kNoTexture) return;
    _freeSlots[{slot.rect.width, slot.rect.height}].push_back(slot);
}

}  // namespace engine
