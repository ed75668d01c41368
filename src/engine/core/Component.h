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

    // What ComponentCast reads instead of asking the class tree (see ComponentCast.h).
    bool isBehaviour() const { return _isBehaviour; }
    const void* typeKey() const { return _typeKey; }

  protected:
    friend class GameObject;
    Component() = default;
    explicit Component(bool isBehaviour) : _isBehaviour(isBehaviour) {}

    GameObject* _gameObject = nullptr;

  private:
    const void* _typeKey = nullptr;  // the class it was made as, stamped by AddComponent
    bool _isBehaviour = false;
};

}  // namespace engine
