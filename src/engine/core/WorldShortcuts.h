// The shorthands on the current world that most behaviours use (destroy an object, keep one
// across stage loads, find the first component of a type), without the whole World header.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace engine {

// Deferred to the end of the frame; accepts scene objects and components.
void Destroy(Object* object);
template <class T>
void Destroy(const Ref<T>& ref) {
    if (ref) Destroy(static_cast<Object*>(ref.Get()));
}
void DontDestroyOnLoad(GameObject* object);

// Walks the current world's objects in creation order and returns the first component that
// `match` accepts (the same walk as World::FindObjectOfType).
Component* FindFirstComponent(Component* (*match)(const GameObject&), bool includeInactive);

template <class T>
T* FindObjectOfType(bool includeInactive = false) {
    return static_cast<T*>(FindFirstComponent(
        [](const GameObject& go) -> Component* { return go.GetComponent<T>(); }, includeInactive));
}

}  // namespace engine
