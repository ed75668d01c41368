#pragma once
#include <memory>

#include "engine/skeleton/SkeletonData.h"

namespace content::skeletons {

// The skeleton of boss `id` (1 or 2), built from the pictures "Images/Gameplay/Boss/<id>/...".
// Animations: "idle" (looping), "fire" (once: wind up and throw) and "die" (once: shudder,
// flash red and slump; holds its last pose). Boss 2 carries the eye slot "m2_eye"; both have
// "mouth" and "bomb" bones where thrown balls and bombs leave.
std::unique_ptr<engine::SkeletonData> BuildBossSkeleton(int id);

}  // namespace content::skeletons
