#pragma once
#include "engine/math/Vec2.h"

// How the ten cannons are put together from their part pictures, for whoever builds their
// skeletons. Positions are in picture pixels from the cannon's origin (the middle of the
// ground line under its wheels), y pointing up; every part picture is centred on its
// position (sprite pivot at the centre) and drawn upright.
namespace content::art {

enum class CannonAttachment { None, Rocket, Laser };

// Which cannon carries which attachment (ids 0..9).
inline constexpr CannonAttachment kCannonAttachment[10] = {
    CannonAttachment::None,   CannonAttachment::None,   CannonAttachment::None,
    CannonAttachment::None,   CannonAttachment::Rocket, CannonAttachment::Laser,
    CannonAttachment::Rocket, CannonAttachment::Laser,  CannonAttachment::Rocket,
    CannonAttachment::Laser};

// Barrels drawn side by side in each cannon's barrel picture.
inline constexpr int kCannonBarrels[10] = {1, 2, 1, 3, 1, 1, 2, 3, 4, 2};

struct CannonRig {
    // Part picture sizes (width, height).
    static constexpr int kWheelSize = 60;
    static constexpr int kBaseWidth = 176, kBaseHeight = 56;
    static constexpr int kBodyWidth = 132, kBodyHeight = 108;
    static constexpr int kBarrelWidth = 80, kBarrelHeight = 128;
    static constexpr int kArmWidth = 44, kArmHeight = 96;  // laser arms "laser_l"/"laser_r"
    static constexpr int kPodWidth = 48, kPodHeight = 84;  // rocket pods
    static constexpr int kPreviewSize = 256;               // the assembled cannon

    // Part centres. Back to front: arms or pods, barrel, body, base, wheels.
    static constexpr engine::Vec2 kWheelL{-52.f, 30.f}, kWheelR{52.f, 30.f};
    static constexpr engine::Vec2 kBase{0.f, 50.f};
    static constexpr engine::Vec2 kBody{0.f, 112.f};
    static constexpr engine::Vec2 kBarrel{0.f, 176.f};
    static constexpr engine::Vec2 kArmL{-86.f, 118.f}, kArmR{86.f, 118.f};
    static constexpr engine::Vec2 kPodL{-86.f, 122.f}, kPodR{86.f, 122.f};

    // Points: where bullets leave the barrel, where beams and rockets start.
    static constexpr engine::Vec2 kMuzzle{0.f, 236.f};
    static constexpr engine::Vec2 kLaserTipL{-86.f, 162.f}, kLaserTipR{86.f, 162.f};
    static constexpr engine::Vec2 kRocketLaunchL{-86.f, 160.f}, kRocketLaunchR{86.f, 160.f};

    // A trigger box that covers wheels, base and body.
    static constexpr float kColliderWidth = 176.f, kColliderHeight = 166.f;
    // In the preview picture the origin sits here (y down, picture pixels).
    static constexpr engine::Vec2 kPreviewOrigin{128.f, 250.f};
};

}  // namespace content::art
