#include "weapons/Canon.h"

#include <algorithm>
#include <cmath>

#include "app/GameController.h"
#include "app/TavikPool.h"
#include "audio/AudioController.h"
#include "data/Preference.h"
#include "effects/EffectController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/WorldShortcuts.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/tween/Tweens.h"
#include "gameplay/FrameGame.h"
#include "gameplay/PlayController.h"
#include "weapons/Bullet.h"
#include "weapons/CanonPlugin.h"
#include "weapons/FieldFinger.h"

using engine::Vec2;
using Status = PlayController::Game_Status;

namespace {
// Shots are taken on the first step strictly past their time; this much earlier still counts,
// so that a nominal interval of whole steps is not lost to rounding of the clock.
constexpr double kClockTolerance = 1e-6;
}  // namespace

bool Canon::Playing() const {
    return PlayController && PlayController->GameStatus == Status::PLAYING;
}

void Canon::Start() {
    if (SkeletonAnimation && SkeletonAnimation->Initialize()) {
        for (engine::Slot& slot : SkeletonAnimation->skeleton().slots()) {
            const std::string& name = slot.name();
            if (name == "Wheel_L")
                LeftWheel = &slot;
            else if (name == "Wheel_R")
                RightWheel = &slot;
            else if (name == "laser_l")
                LeftArm = &slot;
            else if (name == "laser_r")
                RightArm = &slot;
        }
    }
    PlayController = engine::FindObjectOfType<::PlayController>();
    const float h = PlayController && PlayController->FrameGame
                        ? PlayController->FrameGame->HorzExtent
                        : FrameGame::VisibleHalfWidth();
    const float w = BoxCollider2D ? BoxCollider2D->bounds().size.x : 1.f;
    _canonScale = w > 0.f ? h / (w * 4.f) : 1.f;
    transform().SetLocalScale(_canonScale);
    Reset();
}

void Canon::Reset() {
    _resetTween.Kill();
    _resetTween = engine::Tweens::LocalMoveX(transform(), 0.f, 0.2f);
    _destination = transform().position();
    const DataGame& data = Preference::Instance().DataGame;
    FirePower = data.FirePower;
    FireSpeed = static_cast<float>(data.FireSpeed);
    _shoot = false;
    SetAnim(IdleName);
    if (CanonPlugin) CanonPlugin->SetVisible(false);
}

void Canon::SetAnim(const std::string& animName) {
    if (!SkeletonAnimation) return;
    try {
        SkeletonAnimation->animationState().SetAnimation(0, animName, true);
    } catch (...) {
        try {
            SkeletonAnimation->animationState().ClearTracks();
        } catch (...) {
        }
    }
}

void Canon::PowerUp() {
    engine::Tweens::ShakeScale(transform(), 0.15f, 0.2f, 10, 90.f, true);
    if (PlayController && PlayController->EffectController)
        PlayController->EffectController->StartPowerUpEff(transform().position());
}

void Canon::FixedUpdate() {
    _stepLength = engine::Time::deltaTime;
    ++_steps;
    Shoot();
    Movement();
    TimeImmortal -= engine::Time::deltaTime;
    engine::GameObject* shield = PlayController ? PlayController->Shield.Get() : nullptr;
    if (TimeImmortal <= 0.f) {
        TimeImmortal = 0.f;
        if (shield && shield->activeSelf()) shield->SetActive(false);
    } else if (shield) {
        if (!shield->activeSelf()) shield->SetActive(true);
        shield->transform().SetPosition(transform().position());
    }
}

void Canon::StopFiring() {
    SetAnim(IdleName);
    if (CanonPlugin) CanonPlugin->SetVisible(false);
    _shoot = false;
}

void Canon::Shoot() {
    if (!Playing()) {
        _timeSpawn = 0.0;
        if (_shoot) StopFiring();
        return;
    }
    Vec2 screen;
    if (!FieldFinger::Held(screen)) {
        if (_shoot) StopFiring();
        return;
    }
    const double clock = Clock();
    if (!(clock > _timeSpawn - kClockTolerance)) return;
    _timeSpawn = clock + 1.0 / static_cast<double>(std::min(FireSpeed, MaxSpeed));
    const int num = static_cast<int>(std::max((_oddSpeed + FireSpeed) / MaxSpeed, 1.f));
    _oddSpeed = std::max(0.f, _oddSpeed + FireSpeed - MaxSpeed * static_cast<float>(num));
    SpawnBullet(BulletEmiter ? BulletEmiter->position() : transform().position(), num);
    if (!_shoot) {
        SetAnim(AnimName);
        if (CanonPlugin) CanonPlugin->SetVisible(true);
    }
    _shoot = true;
}

void Canon::SpawnBullet(Vec2 position, int num) {
    if (!Bullet || !PlayController || !PlayController->FrameGame) return;
    FrameGame& field = *PlayController->FrameGame;
    for (int i = 0; i < num; ++i) {
        engine::GameObject* go = TavikPool::Spawn(Bullet, field.gameObject());
        ::Bullet* bullet = go ? go->GetComponent<::Bullet>() : nullptr;
        if (!bullet) continue;
        if (bullet->SpriteRenderer && PlayController->BulletSprite)
            bullet->SpriteRenderer->sprite = PlayController->BulletSprite;
        go->transform().SetLocalScale(_canonScale);
        const float width = bullet->Width();
        go->transform().SetPosition({position.x - width * static_cast<float>(num - 1) * 0.5f +
                                         width * static_cast<float>(i),
                                     position.y});
        bullet->SetInfo(this, field.VertExtent);
    }
}

void Canon::Movement() {
    const bool moving = PlayController && (PlayController->GameStatus == Status::PLAYING ||
                                           PlayController->GameStatus == Status::WAIT);
    if (moving) {
        engine::Transform& t = transform();
        Vec2 position = t.position();
        Vec2 screen;
        if (FieldFinger::Held(screen)) {
            if (const engine::Camera* camera = engine::Camera::main()) {
                const float h = PlayController->FrameGame ? PlayController->FrameGame->HorzExtent
                                                          : FrameGame::VisibleHalfWidth();
                const float half =
                    _canonScale * (BoxCollider2D ? BoxCollider2D->size().x : 0.f) * 0.5f;
                const float x =
                    std::clamp(camera->ScreenToWorldPoint(screen).x, half - h, h - half);
                _destination = {x, position.y};
            }
        }
        const float k = std::clamp(_speed * engine::Time::deltaTime, 0.f, 1.f);
        position.x += (_destination.x - position.x) * k;
        t.SetPosition(position);
    }
    TurnWheel(LeftWheel);
    TurnWheel(RightWheel);
}

void Canon::TurnWheel(engine::Slot* wheel) {
    if (!wheel) return;
    engine::Bone& bone = wheel->bone();
    bone.rotation = -140.f * bone.GetWorldPosition(transform()).x;
}

void Canon::OnTriggerEnter2D(engine::Collider2D* other) {
    if (!other) return;
    engine::GameObject* go = other->gameObject();
    if (!go->CompareTag("ball") && !go->CompareTag("bomb")) return;
    if (!gameObject()->activeInHierarchy() || !Playing() || TimeImmortal > 0.1f) return;
    PlayController->GameOver();
    if (GameController::AudioController) GameController::AudioController->PlayDeadVibrate();
}
