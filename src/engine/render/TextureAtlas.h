#pragma once
#include <map>
#include <utility>
#include <vector>

#include "engine/render/Image.h"
#include "engine/render/Rect.h"
#include "engine/render/Texture.h"

namespace engine {

// Where a packed picture landed: a pixel rectangle (rows top to bottom) on an atlas page.
struct AtlasRegion {
    TextureId texture = kNoTexture;
    RectInt rect;
};

// Packs pictures into pages with a shelf packer, so that sprites and glyphs share a few
// textures and a frame is a handful of batches. A page has its full size from the start, so
// that texture coordinates never change as it fills; only its first few hundred rows are
// stored, doubling as shelves need more (Textures::StoreRows): start-up touches only the
// memory the content fills. The shared pages are 2048 × 1024: a whole session's sprites and
// glyphs fit on one, so that a frame of play is two or three batches (1024-square pages split
// it into tens), while the first screen makes and uploads an 8 MB page, not 16 MB (a backend
// makes a page's texture whole on its first use). A picture wider or taller than a quarter of
// the page's width or half its height (a background) gets a texture of its own, sized to it,
// instead of a shelf of its height that smaller pictures cannot share. Every page starts with
// a white block, the texel that solid geometry samples. Backends upload pages as they change
// (only what changed).
class TextureAtlas {
  public:
    // Square pages of pageSize, or pages of `page`'s size.
    explicit TextureAtlas(int pageSize = 2048, int padding = 2);
    TextureAtlas(SizeInt page, int padding);
    TextureAtlas(const TextureAtlas&) = delete;
    TextureAtlas& operator=(const TextureAtlas&) = delete;

    // The atlas sprites and glyphs share.
    static TextureAtlas& Shared();

    // Copies `image` into a page. Edge pixels are repeated into the padding (so filtering at
    // the border never reads a neighbour), and fully transparent pixels take the colour of
    // their opaque neighbours (so filtering never darkens soft edges). A picture wider or
    // taller than a quarter of the page's width or half its height gets a texture of its own.
    AtlasRegion Add(const Image& image);
    // Add in two steps, for a picture whose size is known before its pixels: Reserve places a
    // width × height area (on a page, or a texture of its own as Add would), Fill copies the
    // picture in later. Texture coordinates of the area hold from Reserve on.
    AtlasRegion Reserve(int width, int height);
    void Fill(const AtlasRegion& region, const Image& image);
    // Reserves a width × height area to be written directly (glyphs); false when it cannot fit.
    bool Allocate(int width, int height, AtlasRegion& out);

    // Reusable areas for pictures that come and go (baked texts): sizes are rounded up to a
    // few classes, and a released slot is handed out again for its class.
    bool AllocateSlot(int width, int height, AtlasRegion& out);
    void ReleaseSlot(const AtlasRegion& slot);

    int pageSize() const { return _pageWidth; }  // the width
    int pageHeight() const { return _pageHeight; }
    int pageCount() const { return static_cast<int>(_pages.size()); }
    TextureId page(int i) const { return _pages[static_cast<size_t>(i)].texture; }

  private:
    struct Shelf {
        int y, height, used;
    };
    struct Page {
        TextureId texture;
        std::vector<Shelf> shelves;
        int bottom = 0;  // first free row below the shelves
    };
    Page& NewPage();
    bool Place(Page& page, int w, int h, RectInt& out);

    int _pageWidth;
    int _pageHeight;
    int _padding;
    std::vector<Page> _pages;
    std::map<std::pair<int, int>, std::vector<AtlasRegion>> _freeSlots;
};

// Fills the RGB of fully transparent pixels from their opaque neighbours (alpha untouched).
void BleedTransparentEdges(Image& image);

}  // namespace engine
