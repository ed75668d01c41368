#include "engine/render/Sprites.h"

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

const Sprite& Sprites::White() {
    static const Sprite* white = FromImage(Image(4, 4, 0xFFFFFFFFu), {}, "White");
    return *white;
}

}  // namespace engine
