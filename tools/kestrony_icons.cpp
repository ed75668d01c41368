// Draws the application icon from the game's own pictures (a cannon firing at two balls
// over the beach sky) and writes it as PNGs of the asked sizes:
//   kestrony_icons --out DIR [--maskable] SIZE...
// writes DIR/kestrony-SIZE.png (a rounded tile with clear corners) or, with --maskable,
// DIR/kestrony-maskable-SIZE.png (a full-bleed square whose picture keeps inside the
// central circle that launchers' masks leave). The build runs it for the desktop's icon
// theme and the web page's manifest.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "content/art/ArtCatalog.h"
#include "content/art/ArtKit.h"
#include "content/art/CannonArt.h"
#include "data/GameColor.h"
#include "engine/render/ImageResize.h"
#include "engine/render/PngWriter.h"

namespace {

using content::art::Canvas2D;
using content::art::Hex;
using content::art::Image;
using content::art::Paint2D;
using content::art::Path2D;

constexpr int kMaster = 512;  // the icon is composed at this size and resampled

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
    using R = content::art::CannonRig;
    Image layer(kMaster, kMaster);
    Canvas2D c(layer);
    Image scratch;
    const float cannonScale = 1.05f;
    const float groundY = kMaster * 0.85f;
    const Image cannon =
        Scaled(content::ArtPicture("Images/Gameplay/Cannon/0/preview", scratch), cannonScale);
    c.DrawImage(cannon, static_cast<int>(kMaster * 0.5f - R::kPreviewOrigin.x * cannonScale),
                static_cast<int>(groundY - R::kPreviewOrigin.y * cannonScale));
    const Image& bullet = content::ArtPicture("Images/Gameplay/Bullet/bullet_0", scratch);
    const Image shot = Scaled(bullet, 0.9f);
    const float muzzleY = groundY - R::kMuzzle.y * cannonScale;
    Place(c, shot, kMaster * 0.5f, muzzleY - 34.f);
    Place(c, Scaled(bullet, 0.7f), kMaster * 0.5f, muzzleY - 100.f);
    const Image& ball = content::ArtPicture("Images/Gameplay/Ball/ball_1", scratch);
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

int Usage() {
    std::fprintf(stderr,
                 "usage: kestrony_icons --out DIR [--maskable] SIZE... (sizes 8 to 1024)\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string out;
    bool maskable = false;
    std::vector<int> sizes;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--out") == 0 && i + 1 < argc) {
            out = argv[++i];
        } else if (std::strcmp(argv[i], "--maskable") == 0) {
            maskable = true;
        } else {
            char* end = nullptr;
            const long size = std::strtol(argv[i], &end, 10);
            if (end == argv[i] || *end != '\0' || size < 8 || size > 1024) {
                std::fprintf(stderr, "kestrony_icons: '%s' is not an icon size\n", argv[i]);
                return Usage();
            }
            sizes.push_back(static_cast<int>(size));
        }
    }
    if (out.empty() || sizes.empty()) return Usage();
    const Image master = Icon(maskable);
    for (int size : sizes) {
        const std::string path =
            out + (maskable ? "/kestrony-maskable-" : "/kestrony-") + std::to_string(size) + ".png";
        const Image icon = size == kMaster ? master : engine::ResizeImage(master, size, size);
        if (!engine::WritePng(path.c_str(), icon)) {
            std::fprintf(stderr, "kestrony_icons: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
