#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

using namespace engine;

namespace {

// A small deterministic generator, so that a failing sequence can be replayed.
struct Steps {
    uint32_t state = 12345u;
    uint32_t Next() {
        state = state * 1664525u + 1013904223u;
        return state >> 8;
    }
    int Below(int n) { return static_cast<int>(Next() % static_cast<uint32_t>(n)); }
    float Range(float lo, float hi) {
        return lo + (hi - lo) * static_cast<float>(Next() & 0xFFFF) / 65535.f;
    }
};

struct WorldValues {
    Vec2 position, scale;
    float rotation;
    Pose2D pose;
};

WorldValues Read(const Transform& t) {
    return {t.position(), t.lossyScale(), t.rotation(), t.worldPose()};
}

bool SameBits(const WorldValues& a, const WorldValues& b) {
    const float fa[] = {a.position.x, a.position.y,      a.scale.x,         a.scale.y,
                        a.rotation,   a.pose.position.x, a.pose.position.y, a.pose.rotation};
    const float fb[] = {b.position.x, b.position.y,      b.scale.x,         b.scale.y,
                        b.rotation,   b.pose.position.x, b.pose.position.y, b.pose.rotation};
    return std::memcmp(fa, fb, sizeof fa) == 0;
}

// The world values of `nodes[i]` as a hierarchy built afresh from the same local values gives
// them: nothing kept there yet.
WorldValues Afresh(const std::vector<GameObject*>& nodes, size_t i) {
    std::vector<const Transform*> chain;
    for (const Transform* t = &nodes[i]->transform(); t; t = t->parent()) chain.push_back(t);
    std::vector<GameObject*> copies;
    GameObject* parent = nullptr;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        GameObject* copy = GameObject::Create("copy", parent);
        Transform& c = copy->transform();
        c.SetLocalPosition((*it)->localPosition());
        c.SetLocalRotation((*it)->localRotation());
        c.SetLocalScale((*it)->localScale());
        copies.push_back(copy);
        parent = copy;
    }
    const WorldValues v = Read(copies.back()->transform());
    Destroy(copies.front());
    return v;
}

}  // namespace

// Whatever the order of changes and readings, the world values a transform keeps are bit for
// bit the ones composing them afresh gives, and its change count moves whenever they change.
TEST(TransformTest, KeptWorldValuesAreTheOnesComposedAfresh) {
    World world;
    std::vector<GameObject*> nodes;
    nodes.push_back(GameObject::Create("root"));
    for (int i = 1; i < 7; ++i) nodes.push_back(GameObject::Create("node", nodes[i / 2]));
    Steps rng;
    std::vector<WorldValues> before(nodes.size());
    std::vector<uint32_t> counts(nodes.size());
    for (size_t i = 0; i < nodes.size(); ++i) {
        before[i] = Read(nodes[i]->transform());
        counts[i] = nodes[i]->transform().changeCount();
    }
    for (int op = 0; op < 3000; ++op) {
        Transform& t =
            nodes[static_cast<size_t>(rng.Below(static_cast<int>(nodes.size())))]->transform();
        switch (rng.Below(8)) {
            case 0:
                t.SetLocalPosition({rng.Range(-3.f, 3.f), rng.Range(-3.f, 3.f)});
                break;
            case 1:
                t.SetLocalRotation(rng.Below(3) == 0 ? 0.f : rng.Range(-180.f, 180.f));
                break;
            case 2:
                t.SetLocalScale(rng.Below(3) == 0
                                    ? Vec2{1.f, 1.f}
                                    : Vec2{rng.Range(0.5f, 2.f), rng.Range(-2.f, 2.f)});
                break;
            case 3:
                t.SetPosition({rng.Range(-5.f, 5.f), rng.Range(-5.f, 5.f)});
                break;
            case 4:
                t.SetRotation(rng.Range(-90.f, 90.f));
                break;
            case 5: {
                // Refused when it would make a cycle; either way the values must stay right.
                Transform* to =
                    rng.Below(4) == 0
                        ? nullptr
                        : &nodes[static_cast<size_t>(rng.Below(static_cast<int>(nodes.size())))]
                               ->transform();
                t.SetParent(to, rng.Below(2) == 0);
                break;
            }
            default:
                // Reading one value only, and only here, leaves the others behind.
                if (rng.Below(2) == 0)
                    (void)t.position();
                else
                    (void)t.worldPose();
                break;
        }
        // Checked now and then only: checking reads every value, and faults hide in what a
        // few changes and partial readings leave between checks.
        if (rng.Below(5) != 0) continue;
        for (size_t i = 0; i < nodes.size(); ++i) {
            const WorldValues kept = Read(nodes[i]->transform());
            ASSERT_TRUE(SameBits(kept, Afresh(nodes, i))) << "node " << i << " after step " << op;
            const uint32_t count = nodes[i]->transform().changeCount();
            if (!SameBits(kept, before[i])) {
                ASSERT_NE(count, counts[i]) << "node " << i << " changed unnoticed at " << op;
            }
            before[i] = kept;
            counts[i] = count;
        }
    }
}
