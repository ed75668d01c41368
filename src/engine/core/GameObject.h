#pragma once
#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Component.h"
#include "engine/core/ComponentCast.h"
#include "engine/core/ComponentShell.h"
#include "engine/core/Transform.h"

namespace engine {

class World;

// A node of the scene: name, tag, layer, active flag, transform and components.
// Owned by the world; destroyed at the end of the frame in which Destroy() was asked.
class GameObject : public Object {
  public:
    // Makes a new object in the current world, optionally under `parent` (local coordinates kept).
    static GameObject* Create(std::string name = "GameObject", GameObject* parent = nullptr);
    ~GameObject() override;

    std::string name;
    std::string tag = "Untagged";
    int layer = 0;

    Transform& transform() { return _transform; }
    const Transform& transform() const { return _transform; }
    GameObject* parent() const;
    World& world() const { return *_world; }

    bool activeSelf() const { return _activeSelf; }
    bool activeInHierarchy() const { return _activeInHierarchy; }
    void SetActive(bool active);
    bool CompareTag(const char* t) const { return tag == t; }
    // True once Destroy() was asked for it or an ancestor (it still exists until the frame ends).
    bool destroying() const { return _destroying; }

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        constexpr bool kReusable = alignof(T) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__;
        std::unique_ptr<Component> owned;
        T* raw = nullptr;
        // An object built again from a destroyed tree makes the component in the storage of
        // the one its template made there before.
        if constexpr (kReusable) {
            if (ComponentShell* shell = TakeShell(component_detail::TypeKeyOf<T>())) {
                // The storage is freed when the constructor throws (no try here: some of the
                // sources that include this are built without exceptions).
                struct FreedUnlessBuilt {
                    void* storage;
                    ~FreedUnlessBuilt() {
                        if (storage) ::operator delete(storage);
                    }
                } guard{ComponentShell::Vacate(shell)};
                raw = ::new (guard.storage) T(std::forward<Args>(args)...);
                guard.storage = nullptr;
                owned.reset(raw);
            }
        }
        if (!raw) {
            auto made = std::make_unique<T>(std::forward<Args>(args)...);
            raw = made.get();
            owned = std::move(made);
        }
        raw->_typeKey = component_detail::TypeKeyOf<T>();
        raw->_storageSize = kReusable ? static_cast<uint32_t>(sizeof(T)) : 0;
        if constexpr (std::is_base_of_v<Behaviour, T>) SetPhases(raw, PhasesOf<T>());
        AttachComponent(std::move(owned));
        return raw;
    }
    template <class T>
    T* GetComponent() const {
        for (const auto& c : _components)
            if (auto* t = ComponentCast<T>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    void GetComponents(std::vector<T*>& out) const {
        for (const auto& c : _components)
            if (auto* t = ComponentCast<T>(c.get())) out.push_back(t);
    }
    // Depth first, this object included.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !_activeInHierarchy) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (Transform* c : _transform.children())
            if (auto* t = c->gameObject()->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !_activeInHierarchy) return;
        GetComponents<T>(out);
        for (Transform* c : _transform.children())
            c->gameObject()->GetComponentsInChildren<T>(out, includeInactive);
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const GameObject* g = this; g; g = g->parent())
            if (auto* t = g->GetComponent<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return _components; }
    // Removes and destroys a component at once (OnDisable/OnDestroy run first for behaviours).
    void RemoveComponent(Component* c);

  private:
    friend class World;
    friend class Transform;
    GameObject(World* world, std::string name);
    void AttachComponent(std::unique_ptr<Component> c);
    // The next shell of the destroyed components this object is built again from, when it
    // was made as `typeKey`; otherwise none, and the shells left are freed.
    ComponentShell* TakeShell(const void* typeKey);
    // Destroys every component in the order the destructor would, leaving shells in their
    // storage.
    void ReplaceComponentsWithShells();
    // Every component's storage can take a new component of its class.
    bool CanBeKept() const {
        for (const auto& c : _components)
            if (c->_storageSize == 0) return false;
        return true;
    }
    static void SetPhases(Behaviour* b, uint8_t phases) { b->_phases = phases; }
    void OnParentChanged();
    void RefreshActiveInHierarchy();
    void MarkDestroying();

    World* _world;
    Transform _transform{this};
    static constexpr size_t kComponentsReserved = 8;
    std::vector<std::unique_ptr<Component>> _components;
    bool _activeSelf = true;
    bool _activeInHierarchy = true;
    bool _destroying = false;
    bool _persistent = false;  // survives stage loads
    int32_t _worldIndex = -1;
    // Made by a tree the world may keep when it is destroyed and build again (World::Remake):
    // every object of one build has its id, and the root its kind and the number of objects.
    const void* _treeKind = nullptr;
    uint32_t _treeId = 0;
    uint32_t _treeSize = 0;
    // While this object is built again: the shells of its destroyed components, in order.
    std::vector<std::unique_ptr<Component>> _shells;
    size_t _nextShell = 0;
};

template <class T>
T* Component::GetComponent() const {
    return _gameObject->GetComponent<T>();
}

inline Transform& Component::transform() const { return _gameObject->transform(); }

inline bool Behaviour::isActiveAndEnabled() const {
    return _enabled && _gameObject && _gameObject->activeInHierarchy();
}

}  // namespace engine
