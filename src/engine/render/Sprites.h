#pragma once
#include <string>
#include <string_view>

#include "engine/render/Image.h"
#include "engine/render/Sprite.h"

namespace engine {

// The process-wide sprite registry. Sprites live as long as the process and are handed out
// as stable pointers.
class Sprites {
  public:
    // The sprite of the picture registered under `path` (Resources::Load<Image>), packed into
    // the shared atlas on first use. Null (logged once) when no picture is registered there.
    static const Sprite* Get(std::string_view path);
    // Pivot, pixels-per-unit and 9-slice borders of the sprite at `path`; applies at once if
    // it is already packed, or when it is.
    static void Configure(std::string_view path, const SpriteSettings& settings);
    // Packs a picture made at run time into the shared atlas.
    static Sprite* FromImage(const Image& image, const SpriteSettings& settings = {},
                             std::string name = {});
    // A sprite over an existing texture region (no copy).
    static Sprite* FromRegion(TextureId texture, RectInt rect, const SpriteSettings& settings = {},
                              std::string name = {});
    // A 4×4 white sprite for solid shapes.
    static const Sprite& White();
    // Packs every registered path now (start-up), so that no frame packs later.
    static void Preload(std::string_view path) { (void)Get(path); }

    // The size of the picture at `path`, known before it is made. Get then hands out its
    // sprite at once, with its place on the atlas reserved, and the picture is made (and
    // packed) only when the sprite is first drawn, or by MakePending: a screen built with
    // everything it may show pays on its first frame only for what it shows.
    static void DeclareSize(std::string_view path, SizeInt size);
    // Makes the picture of a pending sprite now (nothing for one that is not pending). A copy
    // of a pending sprite makes the picture too, though it stays marked pending itself.
    static void MakePicture(const Sprite& sprite);
    static void EnsurePicture(const Sprite& sprite) {
        if (sprite.pending) MakePicture(sprite);
    }
    // Makes pending pictures, oldest first, until `budgetSeconds` are spent (at least one
    // when any is pending); the number still pending.
    static int MakePending(double budgetSeconds);
    static int pendingCount();
};

}  // namespace engine
