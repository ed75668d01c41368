#pragma once
#include <vector>

#include "engine/core/Behaviour.h"

namespace engine {
class SpriteRenderer;
struct Sprite;
}  // namespace engine

// Plays its frames once at 20 per second, then removes its object.
class SpriteSheetEff : public engine::Behaviour {
  public:
    static constexpr float kFrameTime = 0.05f;

    engine::SpriteRenderer* SpriteRenderer = nullptr;  // set in the template
    std::vector<const engine::Sprite*> Sprites;        // frame 0 is the template's own sprite

    void OnEnable() override;
    void Update() override;
    int CurrentFrame() const { return _currentSprite; }

  private:
    int _currentSprite = 0;
    float _time = 0.f;
};
