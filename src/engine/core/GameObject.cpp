#include "engine/core/GameObject.h"

#include <algorithm>

#include "engine/core/World.h"

namespace engine {

GameObject::GameObject(World* world, std::string n) : name(std::move(n)), world_(world) {}

GameObject::~GameObject() {
    // Components go before the object so that their handles die first.
    while (!components_.empty()) components_.pop_back();
}

GameObject* GameObject::Create(std::string name, GameObject* parent) {
    return World::Current().CreateObject(std::move(name), parent);
}

GameObject* GameObject::parent() const {
    return transform_.parent() ? transform_.parent()->gameObject() : nullptr;
}

void GameObject::AttachComponent(std::unique_ptr<Component> c) {
    c->gameObject_ = this;
    Component* raw = c.get();
    components_.push_back(std::move(c));
    if (auto* b = dynamic_cast<Behaviour*>(raw)) {
        world_->RegisterBehaviour(b);
        if (world_->building())
            world_->DeferActivation(b);
        else if (activeInHierarchy_)
            world_->ActivateBehaviour(b);
    }
}

void GameObject::RemoveComponent(Component* c) {
    auto it = std::find_if(components_.begin(), components_.end(),
                           [c](const auto& p) { return p.get() == c; });
    if (it == components_.end()) return;
    if (auto* b = dynamic_cast<Behaviour*>(c)) {
        world_->DeactivateBehaviour(b);
        if (b->awoken_ && !b->destroyed_) {
            b->destroyed_ = true;
            b->OnDestroy();
        }
        b->destroyed_ = true;
        world_->UnregisterBehaviour(b);
    }
    // Find again: OnDestroy may have added components.
    it = std::find_if(components_.begin(), components_.end(),
                      [c](const auto& p) { return p.get() == c; });
    if (it != components_.end()) components_.erase(it);
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    RefreshActiveInHierarchy();
}

void GameObject::OnParentChanged() { RefreshActiveInHierarchy(); }

void GameObject::RefreshActiveInHierarchy() {
    const GameObject* p = parent();
    const bool now = activeSelf_ && (!p || p->activeInHierarchy_);
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    // Index loops: hooks may add components or children.
    for (size_t i = 0; i < components_.size(); ++i) {
        auto* b = dynamic_cast<Behaviour*>(components_[i].get());
        if (!b) continue;
        if (now) {
            if (world_->building())
                world_->DeferActivation(b);
            else
                world_->ActivateBehaviour(b);
        } else {
            world_->DeactivateBehaviour(b);
        }
        if (activeInHierarchy_ != now)
            return;  // a hook flipped us again; that call finished the work
    }
    const auto& kids = transform_.children();
    for (size_t i = 0; i < kids.size(); ++i) kids[i]->gameObject()->RefreshActiveInHierarchy();
}

void GameObject::MarkDestroying() {
    destroying_ = true;
    for (Transform* c : transform_.children()) c->gameObject()->MarkDestroying();
}

}  // namespace engine
