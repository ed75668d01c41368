#pragma once
#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

class GameController;

// Base of the game's controllers and visual components: cached access to the application root
// and helpers that make objects from resource paths.
class BaseController : public engine::Behaviour {
public:
    // The application root; searched again when the cached one was destroyed.
    static ::GameController* GameController();

    // A new, unparented copy of the template stored at `resources` (null if none is stored).
    static engine::GameObject* InstantiatePrefab(std::string_view resources);
    template <class T>
    static T* InstantiatePrefab(std::string_view resources) {
        engine::GameObject* go = InstantiatePrefab(resources);
        return go ? go->GetComponent<T>() : nullptr;
    }

private:
    static engine::Ref<::GameController> _gameController;
};
