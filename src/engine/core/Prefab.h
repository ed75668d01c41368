#pragma once
#include <functional>
#include <string>

#include "engine/core/Object.h"

namespace engine {

class GameObject;

// A named template: a factory that builds a fresh object tree each time it is instantiated.
// The template object itself identifies it (the object pool keys on it).
class Prefab : public Object {
  public:
    using Builder = std::function<void(GameObject& root)>;
    Prefab(std::string name, Builder build) : _name(std::move(name)), _build(std::move(build)) {}

    const std::string& name() const { return _name; }
    // Builds a new, unparented copy (or one under `parent`, local coordinates kept).
    // Awake/OnEnable of its behaviours run after the builder has set their fields.
    GameObject* Instantiate(GameObject* parent = nullptr) const;

  private:
    std::string _name;
    Builder _build;
};

}  // namespace engine
