#pragma once

// Pictures the skeletons need beyond the game's part art, drawn here and registered as
// engine::Image under "Images/Skeleton/...".
namespace content::skeletons {

inline constexpr const char* kMuzzleFlashImage = "Images/Skeleton/muzzle_flash";

void RegisterSkeletonArt();

}  // namespace content::skeletons
