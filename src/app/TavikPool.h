#pragma once
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Prefab.h"

// Recycles objects that are made and thrown away many times a second. One pool per template;
// the template itself is the key. Static facility: pools live for the whole process.
class TavikPool {
  public:
    static constexpr int32_t DEFAULT_POOL_SIZE = 3;

    class Pool {
      public:
        Pool(const engine::Prefab* prefab, int32_t initialQty);
        engine::GameObject* Spawn(engine::GameObject* parent);
        void Despawn(engine::GameObject* obj);
        int32_t InactiveCount() const { return static_cast<int32_t>(inactive.size()); }

      private:
        int32_t nextId = 1;
        std::vector<engine::Ref<engine::GameObject>> inactive;  // a stack: last in, first out
        const engine::Prefab* prefab;
    };

    // Marks a copy made by a pool and names its pool.
    class PoolMember : public engine::Component {
      public:
        Pool* myPool = nullptr;
    };

    static void Init(const engine::Prefab* prefab, int32_t qty);
    static void Preload(const engine::Prefab* prefab, engine::GameObject* parent, int32_t qty);
    static engine::GameObject* Spawn(const engine::Prefab* prefab, engine::GameObject* parent);
    // Back to its pool; an object no pool made is destroyed.
    static void Despawn(engine::GameObject* obj);
    static Pool* PoolOf(const engine::Prefab* prefab);

  private:
    static std::unordered_map<const engine::Prefab*, std::unique_ptr<Pool>>& pools();
};
