#include "engine/render/Texture.h"

#include <algorithm>
#include <array>
#include <deque>
#include <vector>

#include "engine/util/Log.h"

namespace engine {
namespace {

struct TextureEntry {
    Image image;   // the stored rows
    SizeInt size;  // for life (zero once released)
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
    t.size = {image.width, image.height};
    t.image = std::move(image);
    t.smooth = smooth;
    t.changes[t.version % TextureEntry::kHistory] = {0, 0, t.image.width, t.image.height};
    return static_cast<TextureId>(e.size() - 1);
}

TextureId Textures::CreateLazy(int width, int height, int storedRows, bool smooth) {
    const TextureId id =
        Create(std::max(width, 0), std::clamp(storedRows, 1, std::max(height, 1)), smooth);
    TextureEntry& t = Entries()[id];
    t.size = {width, height};
#ifndef __EMSCRIPTEN__
    // Room for every row, reserved but not touched: adding rows never moves the stored ones
    // (a copy of megabytes mid-frame), and memory is only used as rows are written. Not in the
    // page, whose heap has no untouched memory: there the full page would be taken at once.
    t.image.pixels.reserve(static_cast<size_t>(std::max(width, 0)) *
                           static_cast<size_t>(std::max(height, 1)));
#endif
    return id;
}

void Textures::Release(TextureId id) {
    if (TextureEntry* t = Find(id)) {
        t->image = Image();
        t->size = {};
        ++t->version;
        t->hasSolid = false;
    }
}

bool Textures::Valid(TextureId id) {
    const TextureEntry* t = Find(id);
    return t && !t->image.empty() && t->size.width > 0 && t->size.height > 0;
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

void Textures::StoreRows(TextureId id, int rows) {
    TextureEntry* t = Find(id);
    if (!t || t->image.empty()) return;
    rows = std::min(rows, t->size.height);
    if (rows <= t->image.height) return;
    // Rows are whole lines of the same width: growing the vector keeps every pixel in place.
    t->image.pixels.resize(static_cast<size_t>(t->image.width) * rows, 0u);
    t->image.height = rows;
}

SizeInt Textures::Size(TextureId id) {
    const TextureEntry* t = Find(id);
    return t ? t->size : SizeInt{};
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
    if (!t || t->size.width <= 0 || t->size.height <= 0) return {};
    return {pixel.x / static_cast<float>(t->size.width),
            pixel.y / static_cast<float>(t->size.height)};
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
