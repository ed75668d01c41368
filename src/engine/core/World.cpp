#include "engine/core/World.h"

#include <algorithm>
#include <map>

#include "engine/util/Log.h"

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
    tearingDown_ = true;
    // Objects first (their OnDestroy may still use systems), then the systems.
    for (auto& go : objects_)
        if (go && !go->parent()) DestroyNow(go.get());
    for (auto& go : objects_)
        if (go) DestroyNow(go.get());
    objects_.clear();
    systems_.clear();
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
    auto owned = std::unique_ptr<GameObject>(new GameObject(this, std::move(name)));
    GameObject* go = owned.get();
    go->worldIndex_ = static_cast<int32_t>(objects_.size());
    objects_.push_back(std::move(owned));
    ++liveObjects_;
    if (parent) go->transform().SetParent(&parent->transform(), false);
    return go;
}

void World::Destroy(Object* object) {
    if (!object) return;
    if (auto* go = dynamic_cast<GameObject*>(object)) {
        if (go->destroying_) return;
        go->MarkDestroying();
        pendingDestroy_.emplace_back(go);
    } else if (auto* c = dynamic_cast<Component*>(object)) {
        for (const auto& p : pendingComponentDestroy_)
            if (p.Get() == c) return;
        pendingComponentDestroy_.emplace_back(c);
    }
}

Component* World::FindFirstComponent(Component* (*match)(const GameObject&),
                                     bool includeInactive) const {
    for (const auto& go : objects_) {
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
    root->persistent_ = true;
}

GameObject* World::FindWithTag(const char* tag) const {
    for (const auto& go : objects_)
        if (go && go->activeInHierarchy() && go->tag == tag) return go.get();
    return nullptr;
}

void World::RegisterStage(const std::string& name, std::function<void(World&)> builder) {
    StageBuilders()[name] = std::move(builder);
}

bool World::HasStage(const std::string& name) { return StageBuilders().count(name) > 0; }

std::shared_ptr<AsyncOperation> World::LoadStageAsync(const std::string& name) {
    auto op = std::make_shared<AsyncOperation>();
    pendingLoads_.emplace_back(name, op);
    return op;
}

void World::BuildStage(const std::string& name) {
    auto it = StageBuilders().find(name);
    if (it == StageBuilders().end()) return;
    BuildScope scope(*this);
    it->second(*this);
    activeStage_ = name;
}

void World::LoadStageNow(const std::string& name) {
    if (!HasStage(name)) {
        Log::Error("no stage named '%s'", name.c_str());
        return;
    }
    BuildStage(name);
}

void World::ProcessStageLoads() {
    while (!pendingLoads_.empty()) {
        auto [name, op] = pendingLoads_.front();
        pendingLoads_.erase(pendingLoads_.begin());
        if (!HasStage(name)) {
            // Never completes: whoever waits for it keeps waiting.
            Log::Error("no stage named '%s'", name.c_str());
            continue;
        }
        for (size_t i = 0; i < objects_.size(); ++i) {
            GameObject* go = objects_[i].get();
            if (go && !go->parent() && !go->persistent_) {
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
    for (size_t i = 0; i < systems_.size(); ++i) fn(*systems_[i].second);
}

void World::AddSystem(std::type_index key, std::unique_ptr<EngineSystem> sys) {
    const int order = sys->Order();
    auto pos = std::find_if(systems_.begin(), systems_.end(),
                            [order](const auto& p) { return p.second->Order() > order; });
    systems_.insert(pos, {key, std::move(sys)});
}

void World::RegisterBehaviour(Behaviour* b) {
    b->worldIndex_ = static_cast<int32_t>(behaviours_.size());
    behaviours_.push_back(b);
    const bool in[kPhaseLists] = {(b->phases_ & kPhaseUpdate) != 0,
                                  (b->phases_ & kPhaseLateUpdate) != 0,
                                  (b->phases_ & kPhaseFixedUpdate) != 0, !b->started_};
    for (int p = 0; p < kPhaseLists; ++p) {
        b->phaseSlots_[p] = -1;
        if (!in[p]) continue;
        b->phaseSlots_[p] = static_cast<int32_t>(phaseLists_[p].size());
        phaseLists_[p].push_back(b);
    }
}

void World::UnregisterBehaviour(Behaviour* b) {
    if (b->worldIndex_ >= 0 && static_cast<size_t>(b->worldIndex_) < behaviours_.size() &&
        behaviours_[static_cast<size_t>(b->worldIndex_)] == b) {
        behaviours_[static_cast<size_t>(b->worldIndex_)] = nullptr;
        needsCompact_ = true;
    }
    b->worldIndex_ = -1;
    for (int p = 0; p < kPhaseLists; ++p) {
        auto& list = phaseLists_[p];
        const int32_t slot = b->phaseSlots_[p];
        if (slot >= 0 && static_cast<size_t>(slot) < list.size() &&
            list[static_cast<size_t>(slot)] == b) {
            list[static_cast<size_t>(slot)] = nullptr;
            needsCompact_ = true;
        }
        b->phaseSlots_[p] = -1;
    }
    for (auto& d : deferred_)
        if (d == b) d = nullptr;
}

void World::ActivateBehaviour(Behaviour* b) {
    if (b->destroyed_) return;
    if (!b->awoken_) {
        b->awoken_ = true;
        b->Awake();
    }
    // Awake may have deactivated the object or disabled the behaviour.
    if (b->enabled_ && !b->onEnableCalled_ && b->gameObject()->activeInHierarchy() &&
        !b->destroyed_) {
        b->onEnableCalled_ = true;
        b->OnEnable();
    }
}

void World::DeactivateBehaviour(Behaviour* b) {
    if (b->onEnableCalled_) {
        b->onEnableCalled_ = false;
        b->OnDisable();
    }
    routines_.StopAll(b);
}

void World::EndBuild() {
    if (--buildDepth_ > 0) return;
    // Behaviours added while activating are appended and handled in the same pass.
    for (size_t i = 0; i < deferred_.size(); ++i) {
        Behaviour* b = deferred_[i];
        if (b && b->gameObject()->activeInHierarchy()) ActivateBehaviour(b);
    }
    deferred_.clear();
}

void World::FixedStep() {
    Time::inFixedStep = true;
    const float savedDelta = Time::deltaTime;
    Time::deltaTime = Time::fixedDeltaTime;
    const auto& fixed = phaseLists_[kFixedUpdateList];
    const size_t count = fixed.size();
    for (size_t i = 0; i < count; ++i) {
        Behaviour* b = fixed[i];
        if (b && b->started_ && b->isActiveAndEnabled()) b->FixedUpdate();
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

    fixedAccumulator_ += Time::deltaTime;
    int steps = 0;
    while (fixedAccumulator_ + 1e-7 >= Time::fixedDeltaTime) {
        if (steps == maxCatchUpSteps_) {
            fixedAccumulator_ = 0.0;  // after a stall, drop the time we cannot catch up
            break;
        }
        fixedAccumulator_ -= Time::fixedDeltaTime;
        FixedStep();
        ++steps;
    }

    // First-frame calls, including behaviours added by other Start calls.
    auto& unstarted = phaseLists_[kStartList];
    for (size_t i = 0; i < unstarted.size(); ++i) {
        Behaviour* b = unstarted[i];
        if (b && !b->started_ && b->awoken_ && b->isActiveAndEnabled()) {
            b->started_ = true;
            // Out of the list before Start, which may destroy it.
            unstarted[i] = nullptr;
            b->phaseSlots_[kStartList] = -1;
            needsCompact_ = true;
            b->Start();
        }
    }
    const auto& updaters = phaseLists_[kUpdateList];
    size_t count = updaters.size();
    for (size_t i = 0; i < count; ++i) {
        Behaviour* b = updaters[i];
        if (b && b->started_ && b->isActiveAndEnabled()) b->Update();
    }
    routines_.Tick(RoutineScheduler::Phase::Update);
    ForEachSystem([&](EngineSystem& sys) { sys.OnUpdate(Time::deltaTime); });

    const auto& lateUpdaters = phaseLists_[kLateUpdateList];
    count = lateUpdaters.size();
    for (size_t i = 0; i < count; ++i) {
        Behaviour* b = lateUpdaters[i];
        if (b && b->started_ && b->isActiveAndEnabled()) b->LateUpdate();
    }
    ForEachSystem([&](EngineSystem& sys) { sys.OnLateUpdate(Time::deltaTime); });

    routines_.Tick(RoutineScheduler::Phase::EndOfFrame);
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
    const size_t count = behaviours_.size();
    for (size_t i = 0; i < count; ++i) {
        Behaviour* b = behaviours_[i];
        if (b && b->isActiveAndEnabled()) b->OnApplicationPause(paused);
    }
}

void World::SendApplicationQuit() {
    const size_t count = behaviours_.size();
    for (size_t i = 0; i < count; ++i) {
        Behaviour* b = behaviours_[i];
        if (b && b->isActiveAndEnabled()) b->OnApplicationQuit();
    }
}

void World::ProcessDestroys() {
    // Destroying may ask for more destruction; loop until nothing is pending.
    while (!pendingComponentDestroy_.empty() || !pendingDestroy_.empty()) {
        auto comps = std::move(pendingComponentDestroy_);
        pendingComponentDestroy_.clear();
        for (auto& c : comps)
            if (c && !c->gameObject()->destroying_) c->gameObject()->RemoveComponent(c.Get());
        auto gos = std::move(pendingDestroy_);
        pendingDestroy_.clear();
        // An object destroyed with its parent earlier in this loop reads as absent.
        for (auto& go : gos)
            if (go) DestroyNow(go.Get());
    }
}

void World::DestroyNow(GameObject* go) {
    // Notify the whole subtree before anything is freed.
    std::vector<GameObject*> subtree;
    subtree.push_back(go);
    for (size_t i = 0; i < subtree.size(); ++i)
        for (Transform* c : subtree[i]->transform().children()) subtree.push_back(c->gameObject());
    for (GameObject* g : subtree) {
        for (auto& c : g->components_)
            if (auto* b = dynamic_cast<Behaviour*>(c.get())) DeactivateBehaviour(b);
    }
    for (GameObject* g : subtree) {
        for (auto& c : g->components_)
            if (auto* b = dynamic_cast<Behaviour*>(c.get())) {
                if (b->awoken_ && !b->destroyed_) {
                    b->destroyed_ = true;
                    b->OnDestroy();
                }
                b->destroyed_ = true;
            }
        ForEachSystem([&](EngineSystem& sys) { sys.OnObjectDestroyed(g); });
    }
    go->transform().DetachFromParent();
    // Free leaves first so that no child outlives its parent's memory.
    for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) {
        GameObject* g = *it;
        const int32_t idx = g->worldIndex_;
        for (auto& c : g->components_)
            if (auto* b = dynamic_cast<Behaviour*>(c.get())) UnregisterBehaviour(b);
        g->transform().children_.clear();
        g->transform().parent_ = nullptr;
        if (idx >= 0 && static_cast<size_t>(idx) < objects_.size() &&
            objects_[static_cast<size_t>(idx)].get() == g) {
            objects_[static_cast<size_t>(idx)].reset();
            --liveObjects_;
            needsCompact_ = true;
        }
    }
}

void World::Compact() {
    if (!needsCompact_) return;
    needsCompact_ = false;
    size_t w = 0;
    for (size_t r = 0; r < objects_.size(); ++r) {
        if (!objects_[r]) continue;
        if (w != r) objects_[w] = std::move(objects_[r]);
        objects_[w]->worldIndex_ = static_cast<int32_t>(w);
        ++w;
    }
    objects_.resize(w);
    w = 0;
    for (size_t r = 0; r < behaviours_.size(); ++r) {
        if (!behaviours_[r]) continue;
        behaviours_[w] = behaviours_[r];
        behaviours_[w]->worldIndex_ = static_cast<int32_t>(w);
        ++w;
    }
    behaviours_.resize(w);
    for (int p = 0; p < kPhaseLists; ++p) {
        auto& list = phaseLists_[p];
        w = 0;
        for (size_t r = 0; r < list.size(); ++r) {
            if (!list[r]) continue;
            list[w] = list[r];
            list[w]->phaseSlots_[p] = static_cast<int32_t>(w);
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
