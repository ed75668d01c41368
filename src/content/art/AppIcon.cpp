#include "content/art/AppIcon.h"

#include <cstdint>

#include "content/art/ArtCatalog.h"
#include "content/art/ArtKit.h"
#include "content/art/CannonArt.h"
#include "data/GameColor.h"
#include "engine/render/ImageResize.h"

namespace content {
namespace {

using art::Canvas2D;
using art::Hex;
using art::Image;
using art::Paint2D;
using art::Path2D;

constexpr int kMaster = kAppIconMaster;

// A copy of a picture scaled by `scale` and multiplied by `tint` (as sprite colours do).
Image Scaled(const Image& src, float scale, engine::Color tint = {1, 1, 1, 1}) {
    Image out = engine::ResizeImage(src, static_cast<int>(src.width * scale + 0.5f),
                                    static_cast<int>(src.height * scale + 0.5f));
    for (uint32_t& p : out.pixels) {
        const auto mul = [&](int shift, float f) {
            return static_cast<uint32_t>(((p >> shift) & 255u) * f + 0.5f) << shift;
        };
        p = mul(0, tint.r) | mul(8, tint.g) | mul(16, tint.b) | (p & 0xFF000000u);
    }
    return out;
}

void Place(Canvas2D& c, const Image& picture, float centerX, float centerY) {
    c.DrawImage(picture, static_cast<int>(centerX - picture.width * 0.5f),
                static_cast<int>(centerY - picture.height * 0.5f));
}

// The cannon, two shots and two balls on a clear layer, centred in the master square.
Image Subject() {
    using R = art::CannonRig;
    Image layer(kMaster, kMaster);
    Canvas2D c(layer);
    Image scratch;
    const float cannonScale = 1.05f;
    const float groundY = kMaster * 0.85f;
    const Image cannon =
        Scaled(ArtPicture("Images/Gameplay/Cannon/0/preview", scratch), cannonScale);
    c.DrawImage(cannon, static_cast<int>(kMaster * 0.5f - R::kPreviewOrigin.x * cannonScale),
                static_cast<int>(groundY - R::kPreviewOrigin.y * cannonScale));
    const Image& bullet = ArtPicture("Images/Gameplay/Bullet/bullet_0", scratch);
    const Image shot = Scaled(bullet, 0.9f);
    const float muzzleY = groundY - R::kMuzzle.y * cannonScale;
    Place(c, shot, kMaster * 0.5f, muzzleY - 34.f);
    Place(c, Scaled(bullet, 0.7f), kMaster * 0.5f, muzzleY - 100.f);
    const Image& ball = ArtPicture("Images/Gameplay/Ball/ball_1", scratch);
    Place(c, Scaled(ball, 1.f, GameColor::C8), kMaster * 0.27f, kMaster * 0.3f);
    Place(c, Scaled(ball, 0.75f, GameColor::C4), kMaster * 0.75f, kMaster * 0.42f);
    return layer;
}

// The beach sky with a dune of sand for the cannon to stand on, both inside `tile`.
void Backdrop(Canvas2D& c, const Path2D& tile) {
    c.Fill(tile, Paint2D::Vertical(0, Hex(0x3FC1F2), kMaster, Hex(0xD8F5FF)));
    c.Save();
    c.SetBlend(Canvas2D::Blend::SourceAtop);  // paints only over the tile: clips to it
    Path2D dune;
    dune.Ellipse({kMaster * 0.5f, kMaster * 1.3f}, kMaster * 1.1f, kMaster * 0.47f);
    c.Fill(dune, Paint2D::Vertical(kMaster * 0.83f, Hex(0xFFE7A6), kMaster, Hex(0xF0C46E)));
    c.Restore();
}

Image Icon(bool maskable) {
    Image master(kMaster, kMaster);
    Canvas2D c(master);
    Path2D tile;
    if (maskable)
        tile.RoundRect(0, 0, kMaster, kMaster, 0);
    else
        tile.RoundRect(kMaster * 0.03f, kMaster * 0.03f, kMaster * 0.94f, kMaster * 0.94f,
                       kMaster * 0.19f);
    Backdrop(c, tile);
    const Image subject = Subject();
    if (maskable) {
        // Masks keep at least the circle of 40 % of the size around the centre.
        const Image small = engine::ResizeImage(subject, kMaster * 4 / 5, kMaster * 4 / 5);
        // Lowered so that the wheels still stand on the dune.
        c.DrawImage(small, kMaster / 10, kMaster * 17 / 100);
    } else {
        c.DrawImage(subject, 0, 0);
    }
    return master;
}

}  // namespace

engine::Image AppIcon(int size, bool maskable) {
    Image master = Icon(maskable);
    if (size == kMaster) return master;
    return engine::ResizeImage(master, size, size);
}

}  // namespace content
