#include "gameplay/Ball.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "app/GameController.h"
#include "audio/AudioController.h"
#include "data/DATA_RESOURCES.h"
#include "data/GameColor.h"
#include "effects/EffectController.h"
#include "engine/core/GameObject.h"
#include "engine/core/WorldShortcuts.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/tween/Tweens.h"
#include "engine/util/Random.h"
#include "gameplay/FrameGame.h"
#include "gameplay/PlayController.h"
#include "screens/PlayUI.h"

using engine::Color;
using engine::Vec2;
namespace Tweens = engine::Tweens;

FrameGame* Ball::frameGame() const { return _frameGame.Get(); }

PlayController* Ball::Play() const {
    return _frameGame ? _frameGame->PlayController.Get() : nullptr;
}

bool Ball::Playing() const {
    const ::PlayController* pc = Play();
    return pc && pc->GameStatus == PlayController::Game_Status::PLAYING;
}

void Ball::InitBall(FrameGame* frameGame, int size, int hearth) {
    _frameGame = frameGame;
    if (const ::PlayController* pc = Play(); pc && SpriteRenderer && pc->BallSprite)
        SpriteRenderer->sprite = pc->BallSprite;
    SetSize(size);
    SetOrigilHearth(hearth);
}

void Ball::InitBall(FrameGame* frameGame, Vec2 position, bool isLeft, float targetX, int size,
                    int hearth) {
    InitBall(frameGame, size, hearth);
    const float r = CircleCollider2D ? CircleCollider2D->radius() : 0.5f;
    const float rs = r * _scale.x;
    transform().SetPosition({isLeft ? position.x - rs : position.x + rs, position.y - r});
    const int vX = isLeft ? engine::Random::Range(70, 140) : engine::Random::Range(-140, -70);
    const float endX =
        isLeft ? std::max(targetX, position.x + rs) : std::min(targetX, position.x - rs);
    _moveTween.Kill();
    _moveTween = Tweens::MoveX(transform(), endX, 0.9f).OnComplete([this, vX] {
        StartRig();
        if (Rigidbody2D) Rigidbody2D->AddForce({static_cast<float>(vX), 0.f});
    });
}

void Ball::StartRig() {
    if (CircleCollider2D) CircleCollider2D->SetTrigger(false);
    if (Rigidbody2D) Rigidbody2D->SetGravityScale(_gravity);
    _tween.Kill();
    _tween = Tweens::LocalRotate(transform(), 360.f, 6.f, engine::RotateMode::FastBeyond360)
                 .SetLoops(-1);
}

void Ball::SetSize(int size) {
    Size = std::clamp(size, 0, 3);
    const float h = _frameGame ? _frameGame->HorzExtent : 1.f;
    const float r = CircleCollider2D ? CircleCollider2D->radius() : 0.5f;
    const float s = _ballSize[Size] * h / r;
    _scale = {s, s};
    transform().SetLocalScale(_scale);
}

void Ball::SetOrigilHearth(int hearth) {
    OrigilHearth = hearth < 2 ? 1 : hearth;
    SetHearth(static_cast<float>(OrigilHearth));
}

void Ball::SetFrameGame(FrameGame* frameGame) { _frameGame = frameGame; }

float Ball::NumberScale(float hearth) {
    return hearth >= 10000.f ? 0.12f : (hearth >= 1000.f ? 0.14f : 0.2f);
}

void Ball::ShowNumber(float hearth) {
    if (!TextMesh) return;
    const auto shown = static_cast<int64_t>(std::ceil(static_cast<double>(hearth)));
    if (shown != _shownNumber) {
        _shownNumber = shown;
        char buffer[24];
        const auto end = std::to_chars(buffer, buffer + sizeof buffer, shown).ptr;
        TextMesh->text.assign(buffer, end);
    }
    // The figure's own scale, made smaller where a long number would spill over the ball: the
    // text block stays inside the circle's middle band.
    const float r = CircleCollider2D ? CircleCollider2D->radius() : 0.5f;
    const engine::Rect block = TextMesh->localBounds();
    float scale = NumberScale(hearth);
    if (block.width > 0.f) scale = std::min(scale, kNumberWidthShare * 2.f * r / block.width);
    if (block.height > 0.f) scale = std::min(scale, kNumberHeightShare * 2.f * r / block.height);
    TextMesh->transform().SetLocalScale(scale);
}

void Ball::LateUpdate() {
    // The picture spins with the ball; its number stays upright so that 6 and 9 keep apart.
    if (TextMesh) TextMesh->transform().SetRotation(0.f);
}

void Ball::SetHearth(float hearth) {
    Hearth = hearth;
    if (hearth <= 0.f) {
        Hearth = 0.f;
        if (_frameGame) _frameGame->SplitBall(this, transform().position());
        return;
    }
    ShowNumber(hearth);
    if (SpriteRenderer) SpriteRenderer->color = GameColor::BallColor(hearth);
    _tweenScale.Kill();
    if (!(_scale == Vec2{0.f, 0.f}) && Hearth < static_cast<float>(OrigilHearth)) {
        _tweenScale = Tweens::NewSequence()
                          .Append(Tweens::Scale(transform(), _scale * 1.15f, 0.02f))
                          .Append(Tweens::Scale(transform(), _scale, 0.02f));
    }
}

void Ball::Bleed(float power) {
    if (!Playing()) return;
    SetHearth(Hearth - power);
    ::PlayController* pc = Play();
    if (pc->SurvivalMode && pc->PlayUI)
        pc->PlayUI->AddScore(static_cast<int>(std::min(power, Hearth)));
    if (pc->EffectController) pc->EffectController->StartBleed(this);
    if (GameController::AudioController)
        GameController::AudioController->PlayOneShot(DATA_RESOURCES::AUDIO::BALL_BREAK2);
}

float Ball::WorldRadius() const {
    const float r = CircleCollider2D ? CircleCollider2D->radius() : 0.5f;
    return r * _scale.x;
}

bool Ball::OnFrameGame() const {
    const float h = _frameGame ? _frameGame->HorzExtent : 0.f;
    const float x = transform().position().x;
    const float reach = h + WorldRadius();
    return x > -reach && x < reach;
}

void Ball::Update() {
    const float y = transform().position().y;
    if (y < -30.f || y > 30.f) SetHearth(0.f);
}

void Ball::OnCollisionEnter2D(const engine::Collision2D& collision) {
    if (!collision.gameObject || !collision.gameObject->CompareTag("ground") || !Playing()) return;
    if (Rigidbody2D) {
        Rigidbody2D->SetVelocity({Rigidbody2D->velocity().x, 0.f});
        Rigidbody2D->AddForce({0.f, _yForce[Size]});
    }
    if (::PlayController* pc = Play(); pc->EffectController)
        pc->EffectController->StartDustEffect(this);
    if (engine::Camera* camera = engine::Camera::main())
        Tweens::ShakePosition(camera->transform(), 0.2f, static_cast<float>(Size + 1) * 0.02f, 10,
                              90.f, true);
}

void Ball::Pause() {
    // A second pause would save the frozen state over the real one.
    if (_paused) return;
    _paused = true;
    if (Rigidbody2D) {
        _savedVelocity = Rigidbody2D->velocity();
        _saveGravity = Rigidbody2D->gravityScale();
    }
    if (CircleCollider2D) {
        _saveTrigger = CircleCollider2D->isTrigger();
        CircleCollider2D->SetTrigger(true);
    }
    if (Rigidbody2D) {
        Rigidbody2D->SetGravityScale(0.f);
        Rigidbody2D->SetVelocity({0.f, 0.f});
        Rigidbody2D->SetKinematic(true);
    }
    _tween.Pause();
    _moveTween.Pause();
    _tweenScale.Pause();
}

void Ball::Resume() {
    if (!_paused) return;
    _paused = false;
    if (Rigidbody2D) {
        Rigidbody2D->SetKinematic(false);
        Rigidbody2D->SetVelocity(_savedVelocity);
        Rigidbody2D->SetGravityScale(_saveGravity);
    }
    if (CircleCollider2D) CircleCollider2D->SetTrigger(_saveTrigger);
    _tween.Play();
    _moveTween.Play();
    _tweenScale.Play();
}

void Ball::DestroyBall() {
    engine::GameObject* self = gameObject();
    if (!SpriteRenderer) {
        engine::Destroy(self);
        return;
    }
    engine::SpriteRenderer* picture = SpriteRenderer;
    engine::TextMesh* number = TextMesh;
    Tweens::Fade([picture] { return picture->color; }, [picture](Color c) { picture->color = c; },
                 0.f, 0.3f)
        .SetTarget(self)
        .OnUpdate([picture, number] {
            if (number) number->color = Color::White().WithAlpha(picture->color.a);
        })
        .OnComplete([self] { engine::Destroy(self); });
}
