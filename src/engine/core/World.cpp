#include "engine/core/World.h"

#include <algorithm>
#include <map>
#include <new>

#include "engine/util/Log.h"
#include "engine/util/MemoryPoison.h"

namespace engine {
namespace {
World* g_current = nullptr;

std::map<std::string, std::function<void(World&)>>& StageBuilders() {
    static std::map<std::string, std::function<void(World&)>> builders;
    return builders;
}
}  // namespace

World::World() {
    g_current = this;
    Time::time = 0.0;
    Time::unscaledTime = 0.0;
    Time::frameCount = 0;
    Time::timeScale = 1.f;
    Time::deltaTime = 1.f / 60.f;
    Time::unscaledDeltaTime = 1.f / 60.f;
    Time::inFixedStep = false;
}

World::~World() {
    _tearingDown = true;
    // Objects first (their OnDestroy may still use systems), then the systems.
    for (auto& go : _objects)
        if (go && !go->parent()) DestroyNow(go.get());
    for (auto& go : _objects)
        if (go) DestroyNow(go.get());
    _objects.clear();
    _remakeBins.clear();
    _systems.clear();
    if (g_current == this) g_current = nullptr;
}

World& World::Current() {
    if (!g_current) {
        // A process-wide world for code that runs before any was made.
        static World fallback;
        return fallback;
    }
    return *g_current;
}

World* World::CurrentOrNull() { return g_current; }

GameObject* World::CreateObject(std::string name, GameObject* parent) {
    RemakeScope* scope = _remake;
    std::unique_ptr<GameObject> owned;
    if (scope && scope->_next < scope->_tree.size())
        owned.reset(Remake(scope->_tree[scope->_next++], std::move(name)));
    else
        owned.reset(new GameObject(this, std::move(name)));
    GameObject* go = owned.get();
    if (scope) {
        go->_treeId = scope->_id;
        if (!scope->_root) {
            scope->_root = go;
            go->_treeKind = scope->_kind;
        }
        ++scope->_root->_treeSize;
    }
    go->_worldIndex = static_cast<int32_t>(_objects.size());
    _objects.push_back(std::move(owned));
    ++_liveObjects;
    if (parent) go->transform().SetParent(&parent->transform(), false);
    return go;
}

World::KeptObject::KeptObject(KeptObject&& o) noexcept
    : storage(std::exchange(o.storage, nullptr)),
      order(o.order),
      shells(std::move(o.shells)),
      componentRoom(std::move(o.componentRoom)),
      childRoom(std::move(o.childRoom)) {}

World::KeptObject& World::KeptObject::operator=(KeptObject&& o) noexcept {
    if (this == &o) return *this;
    this->~KeptObject();
    return *::new (static_cast<void*>(this)) KeptObject(std::move(o));
}

World::KeptObject::~KeptObject() {
    if (!storage) return;
    UnpoisonMemory(storage, sizeof(GameObject));
    ::operator delete(storage, sizeof(GameObject));
}

void World::Keep(GameObject* go, KeptObject& kept) {
    go->ReplaceComponentsWithShells();
    kept.order = go->_worldIndex;
    kept.shells = std::move(go->_components);
    kept.componentRoom = std::move(go->_shells);
    kept.childRoom = std::move(go->_transform._children);
    kept.componentRoom.clear();
    kept.childRoom.clear();
    // The destructor runs now, as deleting the object would run it; only the memory is kept,
    // marked as freed for AddressSanitizer until an object is made in it.
    go->~GameObject();
    kept.storage = go;
    PoisonMemory(go, sizeof(GameObject));
}

GameObject* World::Remake(KeptObject& kept, std::string name) {
    void* storage = std::exchange(kept.storage, nullptr);
    UnpoisonMemory(storage, sizeof(GameObject));
    auto* go = ::new (storage) GameObject(this, std::move(name));
    // Its lists get their old room; the shells of its components wait for the template's
    // AddComponent calls.
    go->_components = std::move(kept.componentRoom);
    go->_shells = std::move(kept.shells);
    go->_transform._children = std::move(kept.childRoom);
    return go;
}

World::RemakeScope::RemakeScope(World& world, const void* kind)
    : _world(world), _outer(world._remake), _kind(kind), _firstIndex(world._objects.size()) {
    _id = ++world._lastTreeId;
    if (_id == 0) _id = ++world._lastTreeId;
    world._remake = this;
    RemakeBin* bin = kind && !world._tearingDown ? world.FindBin(kind) : nullptr;
    if (bin && bin->count > 0) {
        --bin->count;
        _record = static_cast<int32_t>(bin->count);
        _tree.swap(bin->trees[bin->count].objects);
    }
}

World::RemakeScope::~RemakeScope() {
    // Shells no component was made in, and objects of the tree not made again, are freed.
    for (size_t i = _firstIndex; i < _world._objects.size(); ++i) {
        GameObject* go = _world._objects[i].get();
        if (!go || go->_treeId != _id) continue;
        go->_shells.clear();
        go->_nextShell = 0;
    }
    _tree.clear();
    // The record gets its room back when nothing took its place meanwhile.
    if (_record >= 0) {
        RemakeBin* bin = _world.FindBin(_kind);
        const auto r = static_cast<size_t>(_record);
        if (bin && r >= bin->count && r < bin->trees.size() &&
            bin->trees[r].objects.capacity() == 0)
            bin->trees[r].objects.swap(_tree);
    }
    _world._remake = _outer;
}

World::RemakeBin* World::FindBin(const void* kind) {
    for (RemakeBin& bin : _remakeBins)
        if (bin.kind == kind) return &bin;
    return nullptr;
}

int World::KeptTrees(const void* kind) const {
    for (const RemakeBin& bin : _remakeBins)
        if (bin.kind == kind) return static_cast<int>(bin.count);
    return 0;
}

World::RemakeBin* World::BinToKeep(GameObject* root, const std::vector<GameObject*>& subtree) {
    if (_tearingDown || !root->_treeKind || root->_treeSize != subtree.size()) return nullptr;
    for (const GameObject* g : subtree) {
        const auto idx = static_cast<size_t>(g->_worldIndex);
        if (g->_treeId != root->_treeId || g->_worldIndex < 0 || idx >= _objects.size() ||
            _objects[idx].get() != g || !g->CanBeKept())
            return nullptr;
    }
    RemakeBin* bin = FindBin(root->_treeKind);
    if (!bin) {
        bin = &_remakeBins.emplace_back();
        bin->kind = root->_treeKind;
    }
    if (bin->count >= kMaxKeptTrees) return nullptr;
    if (bin->count == bin->trees.size()) bin->trees.emplace_back();
    return bin;
}

void World::Destroy(Object* object) {
    if (!object) return;
    if (auto* go = dynamic_cast<GameObject*>(object)) {
        if (go->_destroying) return;
        go->MarkDestroying();
        _pendingDestroy.emplace_back(go);
    } else if (auto* c = dynamic_cast<Component*>(object)) {
        for (const auto& p : _pendingComponentDestroy)
            if (p.Get() == c) return;
        _pendingComponentDestroy.emplace_back(c);
    }
}

Component* World::FindFirstComponent(Component* (*match)(const GameObject&),
                                     bool includeInactive) const {
    for (const auto& go : _objects) {
        if (!go || (!includeInactive && !go->activeInHierarchy())) continue;
        if (Component* c = match(*go)) return c;
    }
    return nullptr;
}

void World::DontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    // Only whole trees survive: the root of the object is what is kept.
    GameObject* root = object;
    while (root->parent()) root = root->parent();
    root->_persistent = true;
}

GameObject* World::FindWithTag(const char* tag) const {
    for (const auto& go : _objects)
        if (go && go->activeInHierarchy() && go->tag == tag) return go.get();
    return nullptr;
}

void World::RegisterStage(const std::string& name, std::function<void(World&)> builder) {
    StageBuilders()[name] = std::move(builder);
}

bool World::HasStage(const std::string& name) { return StageBuilders().count(name) > 0; }

std::shared_ptr<AsyncOperation> World::LoadStageAsync(const std::string& name) {
    auto op = std::make_shared<AsyncOperation>();
    _pendingLoads.emplace_back(name, op);
    return op;
}

void World::BuildStage(const std::string& name) {
    auto it = StageBuilders().find(name);
    if (it == StageBuilders().end()) return;
    BuildScope scope(*this);
    it->second(*this);
    _activeStage = name;
}

void World::LoadStageNow(const std::string& name) {
    if (!HasStage(name)) {
        Log::Error("no stage named '%s'", name.c_str());
        return;
    }
    BuildStage(name);
}

void World::ProcessStageLoads() {
    while (!_pendingLoads.empty()) {
        auto [name, op] = _pendingLoads.front();
        _pendingLoads.erase(_pendingLoads.begin());
        if (!HasStage(name)) {
            // Never completes: whoever waits for it keeps waiting.
            Log::Error("no stage named '%s'", name.c_str());
            continue;
        }
        for (size_t i = 0; i < _objects.size(); ++i) {
            GameObject* go = _objects[i].get();
            if (go && !go->parent() && !go->_persistent) {
                go->MarkDestroying();
                DestroyNow(go);
            }
        }
        BuildStage(name);
        op->isDone = true;
    }
}

template <class Fn>
void World::ForEachSystem(Fn&& fn) {
    // By index: a callback may create a system (the list grows while we walk it).
    for (size_t i = 0; i < _systems.size(); ++i) fn(*_systems[i].second);
}

void World::AddSystem(std::type_index key, std::unique_ptr<EngineSystem> sys) {
    const int order = sys->Order();
    auto pos = std::find_if(_systems.begin(), _systems.end(),
                            [order](const auto& p) { return p.second->Order() > order; });
    _systems.insert(pos, {key, std::move(sys)});
}

void World::RegisterBehaviour(Behaviour* b) {
    _startsPending = true;
    b->_worldIndex = static_cast<int32_t>(_behaviours.size());
    _behaviours.push_back(b);
    const bool in[kPhaseLists] = {(b->_phases & kPhaseUpdate) != 0,
                                  (b->_phases & kPhaseLateUpdate) != 0,
                                  (b->_phases & kPhaseFixedUpdate) != 0, !b->_started};
    for (int p = 0; p < kPhaseLists; ++p) {
        b->_phaseSlots[p] = -1;
        if (!in[p]) continue;
        b->_phaseSlots[p] = static_cast<int32_t>(_phaseLists[p].size());
        _phaseLists[p].push_back(b);
    }
}

void World::UnregisterBehaviour(Behaviour* b) {
    if (b->_worldIndex >= 0 && static_cast<size_t>(b->_worldIndex) < _behaviours.size() &&
        _behaviours[static_cast<size_t>(b->_worldIndex)] == b) {
        _behaviours[static_cast<size_t>(b->_worldIndex)] = nullptr;
        _needsCompact = true;
    }
    b->_worldIndex = -1;
    for (int p = 0; p < kPhaseLists; ++p) {
        auto& list = _phaseLists[p];
        const int32_t slot = b->_phaseSlots[p];
        if (slot >= 0 && static_cast<size_t>(slot) < list.size() &&
            list[static_cast<size_t>(slot)] == b) {
            list[static_cast<size_t>(slot)] = nullptr;
            _needsCompact = true;
        }
        b->_phaseSlots[p] = -1;
    }
    for (auto& d : _deferred)
        if (d == b) d = nullptr;
}

void World::ActivateBehaviour(Behaviour* b) {
    if (b->_destroyed) return;
    _startsPending = true;
    if (!b->_awoken) {
        b->_awoken = true;
        b->Awake();
    }
    // Awake may have deactivated the object or disabled the behaviour.
    if (b->_enabled && !b->_onEnableCalled && b->gameObject()->activeInHierarchy() &&
        !b->_destroyed) {
        b->_onEnableCalled = true;
        b->OnEnable();
    }
}

void World::DeactivateBehaviour(Behaviour* b) {
    if (b->_onEnableCalled) {
        b->_onEnableCalled = false;
        b->OnDisable();
    }
    _routines.StopAll(b);
}

void World::EndBuild() {
    if (--_buildDepth > 0) return;
    // Behaviours added while activating are appended and handled in the same pass.
    for (size_t i = 0; i < _deferred.size(); ++i) {
        Behaviour* b = _deferred[i];
        if (b && b->gameObject()->activeInHierarchy()) ActivateBehaviour(b);
    }
    _deferred.clear();
}

void World::FixedStep() {
    Time::inFixedStep = true;
    const float savedDelta = Time::deltaTime;
    Time::deltaTime = Time::fixedDeltaTime;
    const auto& fixed = _phaseLists[kFixedUpdateList];
    const size_t count = fixed.size();
    for (size_t i = 0; i < count; ++i) {
        Behaviour* b = fixed[i];
        if (b && b->_started && b->isActiveAndEnabled()) b->FixedUpdate();
    }
    ForEachSystem([&](EngineSystem& sys) { sys.OnFixedStep(Time::fixedDeltaTime); });
    Time::deltaTime = savedDelta;
    Time::inFixedStep = false;
}

void World::Frame(float dt) {
    World* saved = g_current;
    g_current = this;
    ++Time::frameCount;
    Time::unscaledDeltaTime = dt;
    Time::deltaTime = dt * Time::timeScale;
    Time::time += Time::deltaTime;
    Time::unscaledTime += dt;

    ProcessStageLoads();

    _fixedAccumulator += Time::deltaTime;
    int steps = 0;
    while (_fixedAccumulator + 1e-7 >= Time::fixedDeltaTime) {
        if (steps == _maxCatchUpSteps) {
            _fixedAccumulator = 0.0;  // after a stall, drop the time we cannot catch up
            break;
        }
        _fixedAccumulator -= Time::fixedDeltaTime;
        FixedStep();
        ++steps;
    }

    // First-frame calls, including behaviours added by other Start calls; walked only when
    // one may have become ready. One made ready by a Start call behind the walk raises the
    // flag again and starts next frame, as it would have on a walk every frame.
    if (_startsPending) {
        _startsPending = false;
        auto& unstarted = _phaseLists[kStartList];
        for (size_t i = 0; i < unstarted.size(); ++i) {
            Behaviour* b = unstarted[i];
            if (b && !b->_started && b->_awoken && b->isActiveAndEnabled()) {
                b->_started = true;
                // Out of the list before Start, which may destroy it.
                unstarted[i] = nullptr;
                b->_phaseSlots[kStartList] = -1;
                _needsCompact = true;
                b->Start();
            }
        }
    }
    const auto& updaters = _phaseLists[kUpdateList];
    size_t count = updaters.size();
    for (size_t i = 0; i < count; ++i) {
        Behaviour* b = updaters[i];
        if (b && b->_started && b->isActiveAndEnabled()) b->Update();
    }
    _routines.Tick(RoutineScheduler::Phase::Update);
    ForEachSystem([&](EngineSystem& sys) { sys.OnUpdate(Time::deltaTime); });

    const auto& lateUpdaters = _phaseLists[kLateUpdateList];
    count = lateUpdaters.size();
    for (size_t i = 0; i < count; ++i) {
        Behaviour* b = lateUpdaters[i];
        if (b && b->_started && b->isActiveAndEnabled()) b->LateUpdate();
    }
    ForEachSystem([&](EngineSystem& sys) { sys.OnLateUpdate(Time::deltaTime); });

    _routines.Tick(RoutineScheduler::Phase::EndOfFrame);
    ForEachSystem([&](EngineSystem& sys) { sys.OnEndOfFrame(); });

    ProcessDestroys();
    Compact();
    g_current = saved ? saved : this;
}

void World::RunSeconds(float seconds, float dt) {
    const int frames = static_cast<int>(seconds / dt + 0.5f);
    RunFrames(frames, dt);
}

void World::SendApplicationPause(bool paused) {
    ForEachSystem([&](EngineSystem& sys) { sys.OnApplicationPause(paused); });
    const size_t count = _behaviours.size();
    for (size_t i = 0; i < count; ++i) {
        Behaviour* b = _behaviours[i];
        if (b && b->isActiveAndEnabled()) b->OnApplicationPause(paused);
    }
}

void World::SendApplicationQuit() {
    const size_t count = _behaviours.size();
    for (size_t i = 0; i < count; ++i) {
        Behaviour* b = _behaviours[i];
        if (b && b->isActiveAndEnabled()) b->OnApplicationQuit();
    }
}

void World::ProcessDestroys() {
    // Destroying may ask for more destruction; loop until nothing is pending.
    while (!_pendingComponentDestroy.empty() || !_pendingDestroy.empty()) {
        // Swapped, not moved: both lists keep their room for the next frame.
        _destroyingComponents.swap(_pendingComponentDestroy);
        for (auto& c : _destroyingComponents)
            if (c && !c->gameObject()->_destroying) c->gameObject()->RemoveComponent(c.Get());
        _destroyingComponents.clear();
        _destroyingObjects.swap(_pendingDestroy);
        // An object destroyed with its parent earlier in this loop reads as absent.
        for (auto& go : _destroyingObjects)
            if (go) DestroyNow(go.Get());
        _destroyingObjects.clear();
    }
}

void World::DestroyNow(GameObject* go) {
    // Notify the whole subtree before anything is freed. The list is the world's own, reused
    // (a call nested inside another's notifications gets one of its own).
    std::vector<GameObject*> nested;
    std::vector<GameObject*>& subtree = _subtreeInUse ? nested : _destroyingSubtree;
    struct InUse {
        bool& flag;
        bool was;
        ~InUse() { flag = was; }
    } inUse{_subtreeInUse, _subtreeInUse};
    _subtreeInUse = true;
    subtree.clear();
    subtree.push_back(go);
    for (size_t i = 0; i < subtree.size(); ++i)
        for (Transform* c : subtree[i]->transform().children()) subtree.push_back(c->gameObject());
    for (GameObject* g : subtree) {
        for (auto& c : g->_components)
            if (auto* b = ComponentCast<Behaviour>(c.get())) DeactivateBehaviour(b);
    }
    for (GameObject* g : subtree) {
        for (auto& c : g->_components)
            if (auto* b = ComponentCast<Behaviour>(c.get())) {
                if (b->_awoken && !b->_destroyed) {
                    b->_destroyed = true;
                    b->OnDestroy();
                }
                b->_destroyed = true;
            }
        ForEachSystem([&](EngineSystem& sys) { sys.OnObjectDestroyed(g); });
    }
    go->transform().DetachFromParent();
    // A whole tree as its template built it is kept to be built into again.
    RemakeBin* keep = BinToKeep(go, subtree);
    std::vector<KeptObject>* kept = keep ? &keep->trees[keep->count].objects : nullptr;
    // Free leaves first so that no child outlives its parent's memory.
    for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) {
        GameObject* g = *it;
        const int32_t idx = g->_worldIndex;
        for (auto& c : g->_components)
            if (auto* b = ComponentCast<Behaviour>(c.get())) UnregisterBehaviour(b);
        g->transform()._children.clear();
        g->transform()._parent = nullptr;
        if (idx >= 0 && static_cast<size_t>(idx) < _objects.size() &&
            _objects[static_cast<size_t>(idx)].get() == g) {
            if (kept) {
                kept->emplace_back();
                Keep(_objects[static_cast<size_t>(idx)].release(), kept->back());
            } else {
                _objects[static_cast<size_t>(idx)].reset();
            }
            --_liveObjects;
            _needsCompact = true;
        }
    }
    if (kept) {
        std::sort(kept->begin(), kept->end(),
                  [](const KeptObject& a, const KeptObject& b) { return a.order < b.order; });
        ++keep->count;
    }
}

void World::Compact() {
    if (!_needsCompact) return;
    _needsCompact = false;
    size_t w = 0;
    for (size_t r = 0; r < _objects.size(); ++r) {
        if (!_objects[r]) continue;
        if (w != r) _objects[w] = std::move(_objects[r]);
        _objects[w]->_worldIndex = static_cast<int32_t>(w);
        ++w;
    }
    _objects.resize(w);
    w = 0;
    for (size_t r = 0; r < _behaviours.size(); ++r) {
        if (!_behaviours[r]) continue;
        _behaviours[w] = _behaviours[r];
        _behaviours[w]->_worldIndex = static_cast<int32_t>(w);
        ++w;
    }
    _behaviours.resize(w);
    for (int p = 0; p < kPhaseLists; ++p) {
        auto& list = _phaseLists[p];
        w = 0;
        for (size_t r = 0; r < list.size(); ++r) {
            if (!list[r]) continue;
            list[w] = list[r];
            list[w]->_phaseSlots[p] = static_cast<int32_t>(w);
            ++w;
        }
        list.resize(w);
    }
}

void Destroy(Object* object) { World::Current().Destroy(object); }

void DontDestroyOnLoad(GameObject* object) { World::Current().DontDestroyOnLoad(object); }

Component* FindFirstComponent(Component* (*match)(const GameObject&), bool includeInactive) {
    return World::Current().FindFirstComponent(match, includeInactive);
}

}  // namespace engine
