#include "engine/replay/WorldHash.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/util/Random.h"

namespace engine {

void HashWorld(const World& world, StateHash& hash) {
    hash.Add(Random::StateFingerprint());
    hash.Add(Time::frameCount);
    uint64_t active = 0;
    world.ForEachObject([&](const GameObject& go) {
        if (!go.activeInHierarchy()) return;
        ++active;
        const Transform& t = go.transform();
        hash.Add(t.localPosition().x);
        hash.Add(t.localPosition().y);
        hash.Add(t.localRotation());
        hash.Add(t.localScale().x);
        hash.Add(t.localScale().y);
    });
    hash.Add(active);
}

}  // namespace engine
