/*
 * Carries a boss through its fight. Update feeds two timers that trigger attacks and thrown balls,
 * while weapons call Bleed, which lowers health through SetHearth and adds sounds, damage numbers
 * and coins. SetHearth is where death is noticed: it starts the Die routine and tells the play
 * field once. The play field and controller are looked up through the parents at each use, so most
 * steps check for null and do nothing outside a field.
 */
#include "bosses/Boss.h"

#include <algorithm>
#include <cmath>

#include "app/GameController.h"
#include "audio/AudioController.h"
#include "bosses/BossHit.h"
#include "data/DATA_RESOURCES.h"
#include "data/Preference.h"
#include "effects/EffectController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/WorldShortcuts.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/tween/Tweens.h"
#include "engine/util/Random.h"
#include "gameplay/FrameGame.h"
#include "gameplay/PlayController.h"
#include "screens/PlayUI.h"
#include "weapons/Canon.h"

namespace Tweens = engine::Tweens;
using Status = PlayController::Game_Status;

namespace {
void PlaySound(const char* path) {
    if (GameController::AudioController) GameController::AudioController->PlayOneShot(path);
}
}  // namespace

FrameGame* Boss::Field() const { return gameObject()->GetComponentInParent<FrameGame>(); }

::PlayController* Boss::Play() const {
    FrameGame* field = Field();
    return field ? field->PlayController.Get() : nullptr;
}

void Boss::SetOrigilHearth(float hearth) {
    // A figure beyond what an int holds (a damaged record's level) still makes a fight.
    const float clamped = std::clamp(hearth, 1.f, 2.0e9f);
    // The maximum and the death flag are set before SetHearth, which divides by the one and tests
    // the other. The lower limit of 1 keeps that division away from zero.
    OrigilHearth = static_cast<int>(clamped);
    _dead = false;
    SetHearth(clamped);
}

void Boss::SetHearth(float hearth) {
    Hearth = hearth;
    if (hearth <= 0.f) {
        Hearth = 0.f;
        // Health can be set to zero repeatedly; the flag lets the death routine and the end of the
        // fight start only once.
        if (!_dead) {
            _dead = true;
            StartCoroutine(Die());
            if (FrameGame* field = Field()) field->EndBoss();
        }
    }
    ::PlayController* pc = Play();
    if (pc && pc->PlayUI)
        pc->PlayUI->UpdateProgress2((1.f - hearth / static_cast<float>(OrigilHearth)) * 100.f);
}

void Boss::Bleed(float power) {
    ::PlayController* pc = Play();
    if (_dead || !pc || pc->GameStatus != Status::PLAYING) return;
    SetHearth(Hearth - power);
    _damageHurt += std::min(power, Hearth);
    PlaySound(DATA_RESOURCES::AUDIO::BALL_BREAK2);
    if (pc->EffectController) pc->EffectController->StartBleed(BossHit.Get());
    HitEffect();
    // Small hits are pooled until they reach 1% of full health. With 500 health the mark is 5, so
    // early hits of 2 show one number, 6, on the third.
    if (_damageHurt >= static_cast<float>(OrigilHearth) / 100.f) {
        if (pc->EffectController)
            pc->EffectController->StartTextBlood(static_cast<int>(_damageHurt), this);
        _damageHurt = 0.f;
    }
    // The half is an integer division, so a boss of 101 spills its coins below 50. The flag keeps
    // this to once per boss.
    if (!_spwanCoin && Hearth < static_cast<float>(OrigilHearth / 2)) {
        _spwanCoin = true;
        PlaySound(DATA_RESOURCES::AUDIO::BOSS);
        CoinShower(10, 15);
    }
}

void Boss::CoinShower(int min, int max) {
    FrameGame* field = Field();
    if (!field) return;
    const engine::Vec2 at = transform().position();
    // The limit is drawn anew for each pass and the loop ends at the first draw not above i. At
    // least `min` coins appear, and higher counts get less likely with every pass.
    for (int i = 0; i < engine::Random::Range(min, max); ++i) {
        const float dx = engine::Random::Range(-0.5f, 0.5f);
        const float dy = engine::Random::Range(-0.5f, 0.5f);
        field->SpawnCoin({at.x + dx, at.y + dy});
    }
}

void Boss::Start() { _spwanCoin = false; }

void Boss::Update() { Tick(); }

void Boss::Tick() {
    ::PlayController* pc = Play();
    // Outside a running game the timers keep their values and go on from there.
    if (!gameObject()->activeInHierarchy() || !pc || pc->GameStatus != Status::PLAYING) return;
    const float dt = engine::Time::deltaTime;
    _time += dt;
    // Restarting from zero drops any overshoot, so a long frame gives one attack, not several.
    if (_time >= TimeFire) {
        _time = 0.f;
        Fire();
    }
    _timeSpawnBall += dt;
    if (_timeSpawnBall >= TimeSpawnBall) {
        _timeSpawnBall = 0.f;
        SpawnBall();
    }
}

void Boss::Fire() { StartCoroutine(AttackAnimation()); }

engine::Routine Boss::AttackAnimation() {
    if (!Skeleton || !Skeleton->valid()) co_return;
    engine::AnimationState& state = Skeleton->animationState();
    state.SetAnimation(0, FireName, false);
    const engine::TrackEntry* current = state.GetCurrent(0);
    co_await engine::Wait(current ? current->duration() : 0.f);
    ::PlayController* pc = Play();
    // The state is read again after the wait: if the run ended during the attack, the track is
    // left to whatever plays now.
    if (Skeleton && pc && pc->GameStatus == Status::PLAYING)
        Skeleton->animationState().SetAnimation(0, IdleName, true);
}

float Boss::ThrownBallTop(int levelNumber, int fireSpeed, float firePower) {
    const float L = static_cast<float>(levelNumber);
    const float S = static_cast<float>(fireSpeed);
    // Level 9, speed 4 and power 4 give 27 + 1.1 * 3 * 6 = 46.8. The 0.7 floor holds up to a power
    // of 2.56, so with power 1 the result is 39.6.
    return L * L / 3.f + std::max(std::sqrt(std::max(firePower, 0.f)) - 0.9f, 0.7f) * 3.f *
                             std::sqrt(std::max(L * S, 0.f));
}

float Boss::LoseEasedTop(float top, int numLose) {
    // Fewer than 10 losses leave the value as it is, fraction included. With 12 losses 46.8
    // becomes 42.12 and is cut to 42; from 25 losses on it is halved.
    const float factor = numLose > 24    ? 0.5f
                         : numLose >= 20 ? 0.7f
                         : numLose >= 15 ? 0.8f
                         : numLose >= 10 ? 0.9f
                                         : 1.f;
    return factor < 1.f ? std::trunc(top * factor) : top;
}

void Boss::SpawnBall() {
    FrameGame* field = Field();
    // A throw skipped because 7 or more balls are out is not made up; Tick has already restarted
    // the timer.
    if (!field || field->Balls.size() > 6) return;
    const DataGame& data = Preference::Instance().DataGame;
    const int level = data.CurrentLevel + 1;
    const float top =
        LoseEasedTop(ThrownBallTop(level, data.FireSpeed, data.FirePower), data.NumLose);
    const float drawn = engine::Random::Range(static_cast<float>(level), std::max(top, 1.f));
    // Limited before the cast, because converting a float too large for an int is undefined.
    const int hp = static_cast<int>(std::min(drawn, 2.0e9f));
    const int size = engine::Random::Range(0, 3);
    const engine::Vec2 at =
        BallPosition ? BallPosition->transform().position() : transform().position();
    field->SpawnBallBoss(std::max(hp, 1), size, at);
}

engine::Routine Boss::Die() {
    if (Body) Body->SetVelocity({0.f, 0.f});
    if (Skeleton && Skeleton->valid()) Skeleton->animationState().SetAnimation(0, DieName, false);
    PlaySound(DATA_RESOURCES::AUDIO::BOSS);
    CoinShower(20, 25);
    co_await engine::Wait(1.9f);
    PlaySound(DATA_RESOURCES::AUDIO::BOSS_DIE);
    // The fall stops the body so the physics does not carry the boss on.
    if (Body) {
        Body->SetVelocity({0.f, 0.f});
        Body->SetBodyType(engine::RigidbodyType2D::Kinematic);
    }
    ::PlayController* pc = Play();
    const float floorY =
        pc && pc->Canon ? pc->Canon->transform().position().y + 1.5f : transform().position().y;
    // The 0.5 s fall and 0.2 s shake fit in the 1.8 s wait below, so both end before the boss is
    // destroyed. Without a cannon the target is the present height.
    Tweens::MoveY(transform(), floorY, 0.5f).OnComplete([] {
        if (engine::Camera* camera = engine::Camera::main())
            Tweens::ShakePosition(camera->transform(), 0.2f, 0.2f, 10, 90.f, true);
    });
    co_await engine::Wait(1.8f);
    engine::Destroy(gameObject());
}
