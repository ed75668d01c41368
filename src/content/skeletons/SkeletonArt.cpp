#include "content/skeletons/SkeletonArt.h"

#include <memory>

#include "content/art/ArtKit.h"
#include "engine/core/Resources.h"

namespace content::skeletons {
namespace {

using namespace content::art;

// A bright four-and-four pointed burst with a hot core and a warm glow, upright: the long
// tips point along the barrel.
Image MuzzleFlash() {
    constexpr int kSize = 72;
    return Centered(kSize, kSize, [](Canvas2D& c) {
        c.FillSoft(Path2D().Circle({0, 0}, 20), Hex(0xFFB030, 0.7f), 7.f);
        Path2D outer;
        const Vec2 tips[] = {{0, -33}, {7, -9}, {22, -20}, {11, -2},  {26, 6},    {8, 7},
                             {0, 22},  {-8, 7}, {-26, 6},  {-11, -2}, {-22, -20}, {-7, -9}};
        outer.Polygon(tips, 12);
        c.Fill(outer,
               Paint2D::Radial({0, -2}, 30,
                               {{0, Hex(0xFFF6C0)}, {0.45f, Hex(0xFFC83A)}, {1, Hex(0xFF7A1E)}}));
        Path2D inner;
        inner.Star({0, -2}, 15, 6, 4, -90);
        c.Fill(inner, Hex(0xFFFBE8));
        c.FillCircle({0, -2}, 6.5f, Hex(0xFFFFFF));
    });
}

}  // namespace

void RegisterSkeletonArt() {
    engine::Resources::Register<engine::Image>(
        kMuzzleFlashImage, [] { return std::make_shared<engine::Image>(MuzzleFlash()); });
}

}  // namespace content::skeletons
