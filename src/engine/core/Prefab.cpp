#include "engine/core/Prefab.h"

#include "engine/core/World.h"

namespace engine {

GameObject* Prefab::Instantiate(GameObject* parent) const {
    World& world = World::Current();
    World::BuildScope scope(world);
    World::RemakeScope remake(world, this);
    GameObject* root = world.CreateObject(_name, parent);
    if (_build) _build(*root);
    return root;
}

}  // namespace engine
