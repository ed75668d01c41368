#pragma once
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/core/AsyncOperation.h"
#include "engine/core/EngineSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/Time.h"
#include "engine/core/WorldShortcuts.h"

namespace engine {

// Owns every scene object and runs the frame: stage loads, fixed steps, first-frame calls,
// updates, routines, systems, end-of-frame work and deferred destruction.
class World {
  public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    static World& Current();
    static World* CurrentOrNull();

    GameObject* CreateObject(std::string name, GameObject* parent = nullptr);
    // Deferred to the end of the frame; accepts scene objects and components.
    void Destroy(Object* object);
    void DontDestroyOnLoad(GameObject* object);

    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (const auto& go : _objects) {
            if (!go || (!includeInactive && !go->activeInHierarchy())) continue;
            if (auto* t = go->GetComponent<T>()) return t;
        }
        return nullptr;
    }
    template <class T>
    void FindObjectsOfType(std::vector<T*>& out, bool includeInactive = false) const {
        for (const auto& go : _objects) {
            if (!go || (!includeInactive && !go->activeInHierarchy())) continue;
            go->GetComponents<T>(out);
        }
    }
    // The non-template walk behind the FindObjectOfType shorthand.
    Component* FindFirstComponent(Component* (*match)(const GameObject&),
                                  bool includeInactive) const;
    GameObject* FindWithTag(const char* tag) const;
    int ObjectCount() const { return _liveObjects; }
    // Every live object, active or not, in the order the world keeps them.
    template <class Fn>
    void ForEachObject(Fn&& fn) const {
        for (const auto& go : _objects)
            if (go) fn(*go);
    }

    // Stages are built by registered code; a load replaces every object not kept across loads.
    static void RegisterStage(const std::string& name, std::function<void(World&)> builder);
    static bool HasStage(const std::string& name);
    std::shared_ptr<AsyncOperation> LoadStageAsync(const std::string& name);
    // Builds a stage now, without unloading anything (the first stage of the application).
    void LoadStageNow(const std::string& name);
    const std::string& activeStage() const { return _activeStage; }

    // Defers Awake/OnEnable of components added while building, so that builders can set
    // their fields first (as templates and stage layouts do).
    class BuildScope {
      public:
        explicit BuildScope(World& w) : _world(w) { ++_world._buildDepth; }
        ~BuildScope() { _world.EndBuild(); }
        BuildScope(const BuildScope&) = delete;
        BuildScope& operator=(const BuildScope&) = delete;

      private:
        World& _world;
    };

  private:
    // What is kept of one object of a destroyed tree: its memory (the object itself destroyed,
    // as a delete would have done), the shells of its components, and the room of its lists.
    struct KeptObject {
        void* storage = nullptr;
        int32_t order = 0;  // its place among the world's objects: the order it was made in
        std::vector<std::unique_ptr<Component>> shells;
        std::vector<std::unique_ptr<Component>> componentRoom;
        std::vector<Transform*> childRoom;
        KeptObject() = default;
        KeptObject(KeptObject&& o) noexcept;
        KeptObject& operator=(KeptObject&& o) noexcept;
        ~KeptObject();
    };

  public:
    // Objects made inside the scope form a tree of `kind` (a template, or any address that
    // names one way of building). When the root of such a tree is destroyed whole, as it was
    // built, everything is destroyed as usual but the memory of its objects and components is
    // kept, and the next scope of the same kind makes its objects and components there: every
    // constructor, Awake and OnEnable runs as for new objects, so the copy cannot be told
    // from one made afresh, and handles to the destroyed tree still read as absent.
    class RemakeScope {
      public:
        RemakeScope(World& world, const void* kind);
        ~RemakeScope();
        RemakeScope(const RemakeScope&) = delete;
        RemakeScope& operator=(const RemakeScope&) = delete;

      private:
        friend class World;
        World& _world;
        RemakeScope* _outer;
        const void* _kind;
        uint32_t _id;
        size_t _firstIndex;             // of the world's objects at the start
        std::vector<KeptObject> _tree;  // the destroyed tree built into
        size_t _next = 0;
        int32_t _record = -1;  // the bin record the tree came from
        GameObject* _root = nullptr;
    };
    // Destroyed trees kept for their kind, for tests and benchmarks.
    int KeptTrees(const void* kind) const;

    // One frame of `dt` seconds (exactly 1/60 headless).
    void Frame(float dt);
    void RunFrames(int frames, float dt = 1.f / 60.f) {
        for (int i = 0; i < frames; ++i) Frame(dt);
    }
    void RunSeconds(float seconds, float dt = 1.f / 60.f);
    void SendApplicationPause(bool paused);
    void SendApplicationQuit();
    void SetMaxCatchUpSteps(int steps) { _maxCatchUpSteps = steps; }

    RoutineScheduler& routines() { return _routines; }

    template <class S>
    S& System() {
        const std::type_index key(typeid(S));
        for (auto& [type, sys] : _systems)
            if (type == key) return static_cast<S&>(*sys);
        S* created;
        if constexpr (std::is_constructible_v<S, World&>)
            created = new S(*this);
        else
            created = new S();
        AddSystem(key, std::unique_ptr<EngineSystem>(created));
        return *created;
    }
    template <class S>
    S* FindSystem() const {
        const std::type_index key(typeid(S));
        for (auto& [type, sys] : _systems)
            if (type == key) return static_cast<S*>(sys.get());
        return nullptr;
    }

  private:
    friend class GameObject;
    friend class Behaviour;
    void AddSystem(std::type_index key, std::unique_ptr<EngineSystem> sys);
    template <class Fn>
    void ForEachSystem(Fn&& fn);
    void RegisterBehaviour(Behaviour* b);
    void UnregisterBehaviour(Behaviour* b);
    void ActivateBehaviour(Behaviour* b);
    void DeactivateBehaviour(Behaviour* b);
    void EndBuild();
    bool building() const { return _buildDepth > 0; }
    void DeferActivation(Behaviour* b) {
        _deferred.push_back(b);
        _startsPending = true;
    }
    // A behaviour may have become ready for Start (activated, enabled or newly added).
    void NoteMayStart() { _startsPending = true; }
    void ProcessStageLoads();
    void FixedStep();
    void ProcessDestroys();
    void DestroyNow(GameObject* go);
    void Compact();
    void BuildStage(const std::string& name);

    // The destroyed trees of one kind, last destroyed last; records past `count` are spare,
    // with their room kept.
    struct RemakeBin {
        const void* kind = nullptr;
        struct Tree {
            std::vector<KeptObject> objects;  // in the order they were made
        };
        std::vector<Tree> trees;
        size_t count = 0;
    };
    static constexpr size_t kMaxKeptTrees = 256;  // per kind
    RemakeBin* FindBin(const void* kind);
    // The bin that keeps `subtree` (destroyed from its root, breadth first) when it is one
    // whole tree as it was built, else null.
    RemakeBin* BinToKeep(GameObject* root, const std::vector<GameObject*>& subtree);
    // Destroys `go` into `kept`, keeping its memory; and makes an object in kept memory.
    static void Keep(GameObject* go, KeptObject& kept);
    GameObject* Remake(KeptObject& kept, std::string name);

    std::vector<std::unique_ptr<GameObject>> _objects;  // null holes compacted after each frame
    std::vector<Behaviour*> _behaviours;
    // The behaviours of each pass (update, late update, fixed update) and those not started
    // yet, in creation order; a removed one leaves a hole until the end of the frame.
    enum PhaseList { kUpdateList, kLateUpdateList, kFixedUpdateList, kStartList, kPhaseLists };
    std::vector<Behaviour*> _phaseLists[kPhaseLists];
    std::vector<Behaviour*> _deferred;
    std::vector<Ref<GameObject>> _pendingDestroy;
    std::vector<Ref<Component>> _pendingComponentDestroy;
    // What ProcessDestroys and DestroyNow work through, kept between frames with their capacity
    // so that destroying allocates nothing once they have grown.
    std::vector<Ref<GameObject>> _destroyingObjects;
    std::vector<Ref<Component>> _destroyingComponents;
    std::vector<GameObject*> _destroyingSubtree;
    bool _subtreeInUse = false;
    std::vector<RemakeBin> _remakeBins;
    RemakeScope* _remake = nullptr;  // the innermost
    uint32_t _lastTreeId = 0;
    std::vector<std::pair<std::type_index, std::unique_ptr<EngineSystem>>> _systems;
    std::vector<std::pair<std::string, std::shared_ptr<AsyncOperation>>> _pendingLoads;
    RoutineScheduler _routines;
    std::string _activeStage;
    int _buildDepth = 0;
    int _liveObjects = 0;
    int _maxCatchUpSteps = 8;
    double _fixedAccumulator = 0.0;
    bool _needsCompact = false;
    // The first-frame pass walks its list only after something may have become ready: pooled
    // copies that never started wait there, inactive, often by the hundred.
    bool _startsPending = true;
    bool _tearingDown = false;
};

}  // namespace engine
