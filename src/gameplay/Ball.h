#pragma once
#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/math/Vec2.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"

namespace engine {
class SpriteRenderer;
class TextMesh;
class Rigidbody2D;
class CircleCollider2D;
struct Collision2D;
}  // namespace engine

class FrameGame;
class PlayController;

// One numbered ball (tag "ball"): slides in from a side wall, then falls, bounces on the floor
// with a kick of its size and off the walls, and bursts when its hit points run out.
class Ball : public engine::Behaviour {
  public:
    int32_t Size = 0;
    float Hearth = 0.f;
    int32_t OrigilHearth = 1;
    // Upward force at each floor contact, per size class.
    float _yForce[4] = {456.5f, 498.f, 539.5f, 581.f};
    float _gravity = 0.7f;
    int32_t IndexBall = 0;

    // Set in the template.
    engine::SpriteRenderer* SpriteRenderer = nullptr;
    engine::TextMesh* TextMesh = nullptr;
    engine::Rigidbody2D* Rigidbody2D = nullptr;
    engine::CircleCollider2D* CircleCollider2D = nullptr;

    // Set-up without movement (split children, balls thrown by the boss).
    void InitBall(FrameGame* frameGame, int size, int hearth);
    // Set-up with the slide-in from the side wall at `position` towards `targetX`.
    void InitBall(FrameGame* frameGame, engine::Vec2 position, bool isLeft, float targetX, int size,
                  int hearth);
    // Into physics play: solid, falling, spinning.
    void StartRig();

    void SetSize(int size);
    void SetHearth(float hearth);
    void SetOrigilHearth(int hearth);
    void SetFrameGame(FrameGame* frameGame);

    // Damage from any weapon; ignored unless a run is being played.
    void Bleed(float power);
    // Some part of the ball lies between the side walls.
    bool OnFrameGame() const;

    // Freezes the ball where it is (physics and tweens) and thaws it exactly as it was.
    void Pause();
    void Resume();
    bool IsPaused() const { return _paused; }
    // Fades out over 0.3 s, then destroys the ball.
    void DestroyBall();

    // The number's scale for hit points `hearth` before it is fitted to the ball.
    static float NumberScale(float hearth);
    // The most of the ball's diameter the number's block may take, across and up.
    static constexpr float kNumberWidthShare = 0.78f;
    static constexpr float kNumberHeightShare = 0.68f;

    FrameGame* frameGame() const;
    // World radius of the ball at its base scale.
    float WorldRadius() const;

    void Update() override;
    void LateUpdate() override;
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;

  private:
    ::PlayController* Play() const;
    bool Playing() const;
    void ShowNumber(float hearth);

    // World radius per size class, as a fraction of the field's half-width.
    float _ballSize[4] = {0.14f, 0.2f, 0.3f, 0.44f};
    engine::Vec2 _scale{0.f, 0.f};
    engine::Ref<FrameGame> _frameGame;
    engine::Tween _moveTween;
    engine::Tween _tween;
    engine::Sequence _tweenScale;
    engine::Vec2 _savedVelocity;
    float _saveGravity = 0.f;
    bool _saveTrigger = true;
    bool _paused = false;
    int64_t _shownNumber = -1;
};
