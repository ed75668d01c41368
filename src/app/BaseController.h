#pragma once
#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace engine {
struct Sprite;
namespace ui {
class Image;
class Text;
}  // namespace ui
}  // namespace engine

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

    // A new user-interface image under `parent` (local coordinates kept), sized to the sprite's
    // native size, at local scale 1.
    static engine::ui::Image* CreateImage(const engine::Sprite* sprite, engine::GameObject* parent);
    static engine::ui::Image* CreateImage(std::string_view resource, engine::GameObject* parent);

    // Counts the label from its current decimal number (or `from`) to `to`, whole numbers only,
    // linear, over `time` seconds (0.5 by default).
    static void TweenNumber(int to, engine::ui::Text* label);
    static void TweenNumber(int from, int to, engine::ui::Text* label, float time = 0.5f);

  private:
    static engine::Ref<::GameController> _gameController;
};
