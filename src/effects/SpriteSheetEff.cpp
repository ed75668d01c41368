#include "effects/SpriteSheetEff.h"

#include "effects/EffectController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/SpriteRenderer.h"

void SpriteSheetEff::OnEnable() {
    // A copy taken again from the pool plays from its first frame.
    _currentSprite = 0;
    _time = 0.f;
    if (SpriteRenderer && !Sprites.empty()) SpriteRenderer->sprite = Sprites.front();
}

void SpriteSheetEff::Update() {
    _time += engine::Time::deltaTime;
    // A small allowance so that three 1/60 s frames count as one 0.05 s step.
    if (_time < kFrameTime - 1e-4f) return;
    _time = 0.f;
    _currentSprite += 1;
    if (_currentSprite < static_cast<int>(Sprites.size())) {
        if (SpriteRenderer) SpriteRenderer->sprite = Sprites[static_cast<size_t>(_currentSprite)];
        return;
    }
    EffectController::Release(gameObject());
}
