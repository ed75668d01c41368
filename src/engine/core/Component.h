#pragma once
#include "engine/core/Object.h"

namespace engine {

class GameObject;
class Transform;

// Something attached to a scene object. Plain components have no lifecycle; behaviours do.
class Component : public Object {
  public:
    GameObject* gameObject() const { return _gameObject; }
    Transform& transform() const;
    template <class T>
    T* GetComponent() const;

  protected:
    friend class GameObject;
    GameObject* _gameObject = nullptr;
};

}  // namespace engine
