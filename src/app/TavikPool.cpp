/*
 * Hands out copies of a template and takes them back for reuse. The static calls find the
 * template's pool, made on first need, and pass the work on to it. Each copy a pool makes carries
 * a PoolMember that points back at that pool, which is how Despawn knows where a bare object
 * belongs. The map owns pools through unique_ptr and nothing here removes one, so those pointers
 * stay good when the map grows.
 */
#include "app/TavikPool.h"

#include <string>

#include "engine/core/WorldShortcuts.h"
#include "engine/tween/Tweens.h"

using engine::GameObject;

TavikPool::Pool::Pool(const engine::Prefab* p, int32_t initialQty) : prefab(p) {
    inactive.reserve(initialQty > 0 ? static_cast<size_t>(initialQty) : 0);
}

GameObject* TavikPool::Pool::Spawn(GameObject* parent) {
    GameObject* obj = nullptr;
    // Copies destroyed while pooled (by other code, or with their stage) are skipped.
    while (!inactive.empty() && !obj) {
        obj = inactive.back().Get();
        inactive.pop_back();
        if (obj && obj->destroying()) obj = nullptr;
    }
    if (!obj) {
        obj = prefab->Instantiate();
        obj->name = prefab->name() + " (" + std::to_string(nextId) + ")";
        ++nextId;
        obj->AddComponent<PoolMember>()->myPool = this;
    }
    obj->SetActive(true);
    obj->transform().SetParent(parent ? &parent->transform() : nullptr, false);
    return obj;
}

void TavikPool::Pool::Despawn(GameObject* obj) {
    obj->SetActive(false);
    // Only tweens on the object itself; those on its transform and components belong to their
    // owners, who kill them (a puff shrinking away despawns itself from its own tween).
    engine::Tweens::KillOwn(obj, false);
    inactive.emplace_back(obj);
}

std::unordered_map<const engine::Prefab*, std::unique_ptr<TavikPool::Pool>>& TavikPool::pools() {
    static std::unordered_map<const engine::Prefab*, std::unique_ptr<Pool>> all;
    return all;
}

void TavikPool::Init(const engine::Prefab* prefab, int32_t qty) {
    // The quantity only reserves room in the stack; no copy is made here. A later call for a
    // template that has a pool changes nothing.
    if (!prefab || pools().count(prefab)) return;
    pools().emplace(prefab, std::make_unique<Pool>(prefab, qty));
}

TavikPool::Pool* TavikPool::PoolOf(const engine::Prefab* prefab) {
    auto it = pools().find(prefab);
    return it == pools().end() ? nullptr : it->second.get();
}

void TavikPool::Preload(const engine::Prefab* prefab, GameObject* parent, int32_t qty) {
    Init(prefab, qty);
    if (qty <= 0) return;
    std::vector<GameObject*> made;
    made.reserve(static_cast<size_t>(qty));
    // All copies are taken out before the first goes back, since returning each at once would hand
    // out the same one again. Idle copies count too: with 2 idle, a quantity of 5 makes 3 new
    // ones.
    for (int32_t i = 0; i < qty; ++i) made.push_back(Spawn(prefab, parent));
    for (GameObject* go : made) Despawn(go);
}

GameObject* TavikPool::Spawn(const engine::Prefab* prefab, GameObject* parent) {
    Init(prefab, DEFAULT_POOL_SIZE);
    Pool* pool = PoolOf(prefab);
    // A null template gets no pool, so the caller gets null.
    return pool ? pool->Spawn(parent) : nullptr;
}

void TavikPool::Despawn(GameObject* obj) {
    if (!obj) return;
    if (auto* member = obj->GetComponent<PoolMember>(); member && member->myPool) {
        member->myPool->Despawn(obj);
    } else {
        engine::Destroy(obj);
    }
}
