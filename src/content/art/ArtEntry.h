#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/render/Image.h"
#include "engine/render/Sprite.h"

namespace content {

// One generated picture: its resource path, its size, how to draw it, and how it becomes a
// sprite (pivot, pixels per world unit, 9-slice borders).
struct ArtEntry {
    std::string path;
    int width = 0;
    int height = 0;
    std::function<engine::Image()> make;
    engine::SpriteSettings sprite;
    // Another path whose picture this one repeats (a second name); empty for originals.
    std::string aliasOf;
};

using ArtList = std::vector<ArtEntry>;

// The generator families; each appends its pictures to the list.
namespace art {
void AddBackgroundArt(ArtList& out);
void AddBallAndCoinArt(ArtList& out);
void AddBulletArt(ArtList& out);
void AddCannonArt(ArtList& out);
void AddBossArt(ArtList& out);
void AddEffectArt(ArtList& out);
void AddWeaponArt(ArtList& out);
void AddUiArt(ArtList& out);
void AddIconArt(ArtList& out);
}  // namespace art

}  // namespace content
