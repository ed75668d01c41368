#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"

namespace engine {
class Prefab;
class GameObject;
namespace ui {
class RectTransform;
}
}  // namespace engine

// Fifty flakes falling through a rectangle for as long as the component lives; a flake that
// reaches the bottom goes back to the pool and a new one starts at the top.
class SnowBackground : public engine::Behaviour {
  public:
    static constexpr int kFlakes = 50;

    const engine::Prefab* ImageSnow = nullptr;           // one flake image; set in the layout
    engine::ui::RectTransform* RectTransform = nullptr;  // the area; set in the layout

    void Start() override;
    void OnDestroy() override;
    int FlakesInFlight() const { return _inFlight; }

  private:
    engine::Routine StartSnow();
    void MakeFlake(float posY);
    int _inFlight = 0;
};
