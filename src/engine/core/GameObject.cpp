#include "engine/core/GameObject.h"

#include <algorithm>

#include "engine/core/World.h"

namespace engine {

GameObject::GameObject(World* world, std::string n) : name(std::move(n)), _world(world) {}

GameObject::~GameObject() {
    // Components go before the object so that their handles die first.
    while (!_components.empty()) _components.pop_back();
}

GameObject* GameObject::Create(std::string name, GameObject* parent) {
    return World::Current().CreateObject(std::move(name), parent);
}

GameObject* GameObject::parent() const {
    return _transform.parent() ? _transform.parent()->gameObject() : nullptr;
}

void GameObject::AttachComponent(std::unique_ptr<Component> c) {
    c->_gameObject = this;
    Component* raw = c.get();
    // One block for the few components an object usually has, not a regrowth per component.
    if (_components.capacity() == 0) _components.reserve(kComponentsReserved);
    _components.push_back(std::move(c));
    if (auto* b = ComponentCast<Behaviour>(raw)) {
        _world->RegisterBehaviour(b);
        if (_world->building())
            _world->DeferActivation(b);
        else if (_activeInHierarchy)
            _world->ActivateBehaviour(b);
    }
}

ComponentShell* GameObject::TakeShell(const void* typeKey) {
    if (_nextShell >= _shells.size()) return nullptr;
    std::unique_ptr<Component>& next = _shells[_nextShell];
    if (next->typeKey() != typeKey) {
        // The template made something else here: nothing further is reused.
        _shells.clear();
        _nextShell = 0;
        return nullptr;
    }
    ++_nextShell;
    return static_cast<ComponentShell*>(next.release());
}

void GameObject::ReplaceComponentsWithShells() {
    // The last added first, as the destructor destroys them.
    for (size_t i = _components.size(); i-- > 0;) {
        std::unique_ptr<Component>& c = _components[i];
        c.reset(ComponentShell::Replace(c.release()));
    }
}

void GameObject::RemoveComponent(Component* c) {
    auto it = std::find_if(_components.begin(), _components.end(),
                           [c](const auto& p) { return p.get() == c; });
    if (it == _components.end()) return;
    if (auto* b = ComponentCast<Behaviour>(c)) {
        _world->DeactivateBehaviour(b);
        // OnDestroy is called only on a behaviour that has awoken, and the flag goes up first so
        // that a second call is ruled out.
        if (b->_awoken && !b->_destroyed) {
            b->_destroyed = true;
            b->OnDestroy();
        }
        b->_destroyed = true;
        _world->UnregisterBehaviour(b);
    }
    // Find again: OnDestroy may have added components.
    it = std::find_if(_components.begin(), _components.end(),
                      [c](const auto& p) { return p.get() == c; });
    if (it != _components.end()) _components.erase(it);
}

void GameObject::SetActive(bool active) {
    if (_activeSelf == active) return;
    _activeSelf = active;
    RefreshActiveInHierarchy();
}

void GameObject::OnParentChanged() { RefreshActiveInHierarchy(); }

void GameObject::RefreshActiveInHierarchy() {
    const GameObject* p = parent();
    // SetActive(true) under an inactive parent gives true && false, so nothing changes here until
    // the parent is switched on.
    const bool now = _activeSelf && (!p || p->_activeInHierarchy);
    if (now == _activeInHierarchy) return;
    _activeInHierarchy = now;
    if (now) _world->NoteMayStart();
    // Index loops: hooks may add components or children.
    for (size_t i = 0; i < _components.size(); ++i) {
        auto* b = ComponentCast<Behaviour>(_components[i].get());
        if (!b) continue;
        if (now) {
            if (_world->building())
                _world->DeferActivation(b);
            else
                _world->ActivateBehaviour(b);
        } else {
            _world->DeactivateBehaviour(b);
        }
        if (_activeInHierarchy != now)
            return;  // a hook flipped us again; that call finished the work
    }
    const auto& kids = _transform.children();
    for (size_t i = 0; i < kids.size(); ++i) kids[i]->gameObject()->RefreshActiveInHierarchy();
}

void GameObject::MarkDestroying() {
    _destroying = true;
    for (Transform* c : _transform.children()) c->gameObject()->MarkDestroying();
}

}  // namespace engine
