#include "engine/render/Sprites.h"

#include <chrono>
#include <deque>
#include <map>

#include "engine/core/Resources.h"
#include "engine/render/TextureAtlas.h"
#include "engine/util/Log.h"

namespace engine {
namespace {

struct Registry {
    std::deque<Sprite> sprites;  // stable addresses
    std::map<std::string, Sprite*, std::less<>> byPath;
    std::map<std::string, SpriteSettings, std::less<>> settings;
    std::map<std::string, bool, std::less<>> missing;  // paths already reported absent
    std::map<std::string, SizeInt, std::less<>> declaredSizes;
    std::deque<Sprite*> pending;  // in the order they were handed out
};

void SetUv(Sprite& sp) {
    sp.uvMin =
        Textures::Uv(sp.texture, {static_cast<float>(sp.rect.x), static_cast<float>(sp.rect.y)});
    sp.uvMax = Textures::Uv(
        sp.texture, {static_cast<float>(sp.rect.xMax()), static_cast<float>(sp.rect.yMax())});
}

Registry& Reg() {
    static Registry r;
    return r;
}

Sprite* Make(TextureId tex, RectInt rect, const SpriteSettings& s, std::string name) {
    Sprite& sp = Reg().sprites.emplace_back();
    sp.name = std::move(name);
    sp.texture = tex;
    sp.rect = rect;
    SetUv(sp);
    sp.ApplySettings(s);
    return &sp;
}

}  // namespace

const Sprite* Sprites::Get(std::string_view path) {
    Registry& r = Reg();
    if (auto it = r.byPath.find(path); it != r.byPath.end()) return it->second;
    if (auto size = r.declaredSizes.find(path);
        size != r.declaredSizes.end() && Resources::Has<Image>(path)) {
        SpriteSettings s;
        if (auto it = r.settings.find(path); it != r.settings.end()) s = it->second;
        const AtlasRegion region =
            TextureAtlas::Shared().Reserve(size->second.width, size->second.height);
        Sprite* sp = Make(region.texture, region.rect, s, std::string(path));
        sp->pending = true;
        r.pending.push_back(sp);
        r.byPath.emplace(std::string(path), sp);
        return sp;
    }
    const Image* image = Resources::Load<Image>(path);
    if (!image || image->empty()) {
        if (r.missing.find(path) == r.missing.end()) {
            Log::Warning("no picture registered at '%.*s'", static_cast<int>(path.size()),
                         path.data());
            r.missing.emplace(std::string(path), true);
        }
        return nullptr;
    }
    SpriteSettings s;
    if (auto it = r.settings.find(path); it != r.settings.end()) s = it->second;
    Sprite* sp = FromImage(*image, s, std::string(path));
    r.byPath.emplace(std::string(path), sp);
    return sp;
}

void Sprites::Configure(std::string_view path, const SpriteSettings& settings) {
    Registry& r = Reg();
    r.settings.insert_or_assign(std::string(path), settings);
    if (auto it = r.byPath.find(path); it != r.byPath.end()) it->second->ApplySettings(settings);
}

Sprite* Sprites::FromImage(const Image& image, const SpriteSettings& settings, std::string name) {
    const AtlasRegion region = TextureAtlas::Shared().Add(image);
    return Make(region.texture, region.rect, settings, std::move(name));
}

Sprite* Sprites::FromRegion(TextureId texture, RectInt rect, const SpriteSettings& settings,
                            std::string name) {
    return Make(texture, rect, settings, std::move(name));
}

void Sprites::DeclareSize(std::string_view path, SizeInt size) {
    if (size.width > 0 && size.height > 0)
        Reg().declaredSizes.insert_or_assign(std::string(path), size);
}

void Sprites::MakePicture(const Sprite& sprite) {
    if (!sprite.pending) return;
    Registry& r = Reg();
    // Found by its path, so that a copy of the sprite makes the registered one's picture.
    auto it = r.byPath.find(sprite.name);
    if (it == r.byPath.end() || !it->second->pending) return;
    Sprite& sp = *it->second;
    sp.pending = false;
    const Image* image = Resources::Load<Image>(sp.name);
    if (!image || image->width != sp.rect.width || image->height != sp.rect.height) {
        // Its place stays clear: drawn, it shows nothing.
        Log::Warning("the picture at '%s' is not the %dx%d it was declared", sp.name.c_str(),
                     sp.rect.width, sp.rect.height);
        return;
    }
    TextureAtlas::Shared().Fill({sp.texture, sp.rect}, *image);
}

int Sprites::MakePending(double budgetSeconds) {
    Registry& r = Reg();
    if (r.pending.empty()) return 0;  // every frame once all are made: nothing to look at
    using Clock = std::chrono::steady_clock;
    const auto end = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                        std::chrono::duration<double>(budgetSeconds));
    bool madeOne = false;
    while (!r.pending.empty()) {
        if (madeOne && Clock::now() >= end) break;
        Sprite* sp = r.pending.front();
        r.pending.pop_front();
        if (!sp->pending) continue;  // drawn meanwhile
        MakePicture(*sp);
        madeOne = true;
    }
    // Drop those drawn meanwhile, so that the count says what is left to make.
    while (!r.pending.empty() && !r.pending.front()->pending) r.pending.pop_front();
    return pendingCount();
}

int Sprites::pendingCount() {
    int n = 0;
    for (const Sprite* sp : Reg().pending)
        if (sp->pending) ++n;
    return n;
}

const Sprite& Sprites::White() {
    static const Sprite* white = FromImage(Image(4, 4, 0xFFFFFFFFu), {}, "White");
    return *white;
}

}  // namespace engine
