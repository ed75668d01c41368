#pragma once
#include <string>
#include <vector>

#include "content/skeletons/SkeletonNames.h"

namespace content::skeletons {

// Registers every skeleton's SkeletonData (built on first load) and the pictures only the
// skeletons use. The part pictures come from content::RegisterArt.
void RegisterSkeletons();
// Every path RegisterSkeletons covers.
std::vector<std::string> SkeletonPaths();

}  // namespace content::skeletons
