#pragma once
#include <memory>

#include "engine/skeleton/SkeletonData.h"

namespace content::skeletons {

// The skeleton of cannon `id` (0..9), built from the cannon part pictures
// ("Images/Gameplay/Cannon/<id>/..."). Bones, root first:
//   root ─ base, wheel_l, wheel_r, body ─ barrel ─ muzzle, flash
//                                     └ laser_l, laser_r (laser cannons) or rocket_l, rocket_r
// Slots, back to front: laser or rocket arms, "barrel", "flash_<n>" (one per barrel mouth,
// transparent until a shot), "body", "base", "Wheel_L", "Wheel_R".
// Animations: "idle" (looping breath) and "fire_01" (looping recoil, one shot per loop).
std::unique_ptr<engine::SkeletonData> BuildCannonSkeleton(int id);

}  // namespace content::skeletons
