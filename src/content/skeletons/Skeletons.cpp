#include "content/skeletons/Skeletons.h"

#include <memory>

#include "content/skeletons/BossSkeletons.h"
#include "content/skeletons/CannonSkeletons.h"
#include "content/skeletons/SkeletonArt.h"
#include "engine/core/Resources.h"

namespace content::skeletons {

void RegisterSkeletons() {
    RegisterSkeletonArt();
    for (int id = 0; id < kCannonCount; ++id)
        engine::Resources::Register<engine::SkeletonData>(CannonSkeletonPath(id), [id] {
            return std::shared_ptr<engine::SkeletonData>(BuildCannonSkeleton(id));
        });
    for (int id : kBossIds)
        engine::Resources::Register<engine::SkeletonData>(BossSkeletonPath(id), [id] {
            return std::shared_ptr<engine::SkeletonData>(BuildBossSkeleton(id));
        });
}

std::vector<std::string> SkeletonPaths() {
    std::vector<std::string> paths;
    for (int id = 0; id < kCannonCount; ++id) paths.push_back(CannonSkeletonPath(id));
    for (int id : kBossIds) paths.push_back(BossSkeletonPath(id));
    return paths;
}

}  // namespace content::skeletons
