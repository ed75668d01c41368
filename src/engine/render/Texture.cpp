#include "engine/render/Texture.h"

#include <algorithm>
#include <array>
#include <deque>
#include <vector>

#include "engine/util/Log.h"

namespace engine {
namespace {

struct TextureEntry {
    Image image;
    uint32_t version = 1;
    bool smooth = true;
    bool hasSolid = false;
    Vec2 solidPixel{};
    // The last few changes, so that a backend one or two versions behind uploads only those.
    static constexpr size_t kHistory = 32;
    std::array<RectInt, kHistory> changes{};  // changes[v % kHistory] made version v
};

// A deque keeps entries in place while the registry grows.
std::deque<TextureEntry>& Entries() {
    static std::deque<TextureEntry> entries(1);  // slot 0 stands for kNoTexture
    return entries;
}

TextureEntry* Find(TextureId id) {
    auto& e = Entries();
    return id > 0 && id < e.size() ? &e[id] : nullptr;
}

const Image& EmptyImage() {
    static const Image empty;
    return empty;
}

}  // namespace

TextureId Textures::Create(int width, int height, bool smooth) {
    // Nothing to upload yet: backends allocate the texture and copy regions as they are marked.
    const TextureId id = Create(Image(width, height, 0u), smooth);
    TextureEntry& t = Entries()[id];
    t.changes[t.version % TextureEntry::kHistory] = {};
    return id;
}

TextureId Textures::Create(Image image, bool smooth) {
    auto& e = Entries();
    TextureEntry& t = e.emplace_back();
    t.image = std::move(image);
    t.smooth = smooth;
    t.changes[t.version % TextureEntry::kHistory] = {0, 0, t.image.width, t.image.height};
    return static_cast<TextureId>(e.size() - 1);
}

void Textures::Release(TextureId id) {
    if (TextureEntry* t = Find(id)) {
        t->image = Image();
        ++t->version;
        t->hasSolid = false;
    }
}

bool Textures::Valid(TextureId id) {
    const TextureEntry* t = Find(id);
    return t && !t->image.empty();
}

const Image& Textures::Pixels(TextureId id) {
    const TextureEntry* t = Find(id);
    return t ? t->image : EmptyImage();
}

Image& Textures::MutablePixels(TextureId id) {
    TextureEntry* t = Find(id);
    if (!t) {
        Log::Error("texture %u does not exist", id);
        static Image scratch;
        return scratch;
    }
    return t->image;
}

void Textures::MarkChanged(TextureId id, RectInt region) {
    TextureEntry* t = Find(id);
    if (!t) return;
    region = region.Intersect({0, 0, t->image.width, t->image.height});
    if (region.empty()) return;
    ++t->version;
    t->changes[t->version % TextureEntry::kHistory] = region;
}

SizeInt Textures::Size(TextureId id) {
    const TextureEntry* t = Find(id);
    return t ? SizeInt{t->image.width, t->image.height} : SizeInt{};
}

bool Textures::Smooth(TextureId id) {
    const TextureEntry* t = Find(id);
    return t ? t->smooth : true;
}

uint32_t Textures::Version(TextureId id) {
    const TextureEntry* t = Find(id);
    return t ? t->version : 0;
}

RectInt Textures::ChangedSince(TextureId id, uint32_t version) {
    const TextureEntry* t = Find(id);
    if (!t || version >= t->version) return {};
    const RectInt whole{0, 0, t->image.width, t->image.height};
    if (t->version - version >= TextureEntry::kHistory) return whole;
    RectInt changed{};
    for (uint32_t v = version + 1; v <= t->version; ++v)
        changed = changed.Union(t->changes[v % TextureEntry::kHistory]);
    return changed;
}

void Textures::SetSolidTexel(TextureId id, Vec2 pixel) {
    if (TextureEntry* t = Find(id)) {
        t->hasSolid = true;
        t->solidPixel = pixel;
    }
}

bool Textures::HasSolidTexel(TextureId id) {
    const TextureEntry* t = Find(id);
    return t && t->hasSolid;
}

Vec2 Textures::SolidTexel(TextureId id) {
    const TextureEntry* t = Find(id);
    return t ? Uv(id, t->solidPixel) : Vec2{};
}

Vec2 Textures::Uv(TextureId id, Vec2 pixel) {
    const TextureEntry* t = Find(id);
    if (!t || t->image.empty()) return {};
    return {pixel.x / static_cast<float>(t->image.width),
            pixel.y / static_cast<float>(t->image.height)};
}

namespace {
std::vector<Textures::ResizeListener>& Listeners() {
    static std::vector<Textures::ResizeListener> listeners;
    return listeners;
}
}  // namespace

void Textures::AddResizeListener(ResizeListener listener) {
    for (ResizeListener l : Listeners())
        if (l == listener) return;
    Listeners().push_back(listener);
}

void Textures::Resize(TextureId id, int width, int height) {
    TextureEntry* t = Find(id);
    if (!t || (t->image.width == width && t->image.height == height)) return;
    Image grown(width, height, 0u);
    const int w = std::min(width, t->image.width), h = std::min(height, t->image.height);
    for (int y = 0; y < h; ++y)
        std::copy_n(t->image.pixels.begin() + static_cast<ptrdiff_t>(y) * t->image.width, w,
                    grown.pixels.begin() + static_cast<ptrdiff_t>(y) * width);
    t->image = std::move(grown);
    // The old changes still describe the kept pixels; a backend makes a new texture of the
    // new size and uploads them.
    ++t->version;
    t->changes[t->version % TextureEntry::kHistory] = {};
    for (ResizeListener l : Listeners()) l(id);
}

TextureId Textures::White() {
    static const TextureId white = [] {
        const TextureId id = Create(Image(4, 4, 0xFFFFFFFFu), true);
        SetSolidTexel(id, {2.f, 2.f});
        return id;
    }();
    return white;
}

int Textures::Count() { return static_cast<int>(Entries().size()) - 1; }

}  // namespace engine
