#pragma once
#include <cstdint>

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
    friend class ComponentShell;
    Component() = default;
    explicit Component(bool isBehaviour) : _isBehaviour(isBehaviour) {}

    GameObject* _gameObject = nullptr;

  private:
    const void* _typeKey = nullptr;  // the class it was made as, stamped by AddComponent
    // Bytes of that class when its storage may be made into another of the same class once
    // its object's tree is destroyed (0: over-aligned, never reused).
    uint32_t _storageSize = 0;
    bool _isBehaviour = false;
};

}  // namespace engine
