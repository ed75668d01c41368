#include "effects/EffectController.h"

#include "app/GameController.h"
#include "app/TavikPool.h"
#include "audio/AudioController.h"
#include "bosses/Boss.h"
#include "bosses/BossHit.h"
#include "data/DATA_RESOURCES.h"
#include "effects/BloodEffect.h"
#include "effects/DustEffect.h"
#include "effects/ExplosiveEffect.h"
#include "effects/PowerUpEffect.h"
#include "effects/TextBlood.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/World.h"
#include "engine/tween/Tweens.h"
#include "engine/util/Random.h"
#include "gameplay/Ball.h"
#include "gameplay/PlayController.h"
#include "weapons/Canon.h"

int EffectController::BloodCount(float fireSpeed) {
    if (fireSpeed >= 50.f) return 1;
    if (fireSpeed >= 20.f) return 2;
    if (fireSpeed >= 10.f) return 3;
    return engine::Random::Range(4, 6);
}

float EffectController::FireSpeed() const {
    const ::PlayController* pc = PlayController.Get();
    return pc && pc->Canon ? pc->Canon->FireSpeed : 0.f;
}

void EffectController::Start() {
    engine::GameObject* self = gameObject();
    TavikPool::Preload(PrefabExplo, self, kPreloadBursts);
    TavikPool::Preload(PrefabDust, self, kPreloadDust);
    TavikPool::Preload(Blood, self, kPreloadDroplets);
    // The parts of bursts and landings, read off one copy of each: streaks and puffs.
    int streaks = 0, puffs = 0;
    const engine::Prefab* line = nullptr;
    const engine::Prefab* puff = nullptr;
    if (engine::GameObject* go = Make(PrefabExplo)) {
        if (const auto* burst = go->GetComponent<ExplosiveEffect>()) {
            line = burst->Line;
            puff = burst->BallBlur;
            streaks = ExplosiveEffect::kStreaks * kPreloadBursts;
            puffs = ExplosiveEffect::kPuffs * kPreloadBursts;
        }
        TavikPool::Despawn(go);
    }
    if (engine::GameObject* go = Make(PrefabDust)) {
        if (const auto* dust = go->GetComponent<DustEffect>(); dust && dust->BallBlur) {
            const int dustPuffs = DustEffect::kMaxPuffs * kPreloadDust;
            if (dust->BallBlur == puff)
                puffs += dustPuffs;  // one pool: a second preload would not add to the first
            else
                TavikPool::Preload(dust->BallBlur, self, dustPuffs);
        }
        TavikPool::Despawn(go);
    }
    if (line && streaks > 0) TavikPool::Preload(line, self, streaks);
    if (puff && puffs > 0) TavikPool::Preload(puff, self, puffs);
}

engine::GameObject* EffectController::Make(const engine::Prefab* prefab) {
    return prefab ? TavikPool::Spawn(prefab, gameObject()) : nullptr;
}

void EffectController::StartBleed(Ball* ball) {
    if (!ball || !Blood) return;
    for (int i = BloodCount(FireSpeed()); i > 0; --i)
        if (engine::GameObject* go = Make(Blood))
            if (auto* drop = go->GetComponent<BloodEffect>()) drop->StartEffect(ball);
}

void EffectController::StartBleed(BossHit* bossHit) {
    if (!bossHit || !Blood) return;
    for (int i = BloodCount(FireSpeed()); i > 0; --i)
        if (engine::GameObject* go = Make(Blood))
            if (auto* drop = go->GetComponent<BloodEffect>()) drop->StartEffect(bossHit);
}

void EffectController::StartDustEffect(Ball* ball) {
    if (!ball) return;
    if (engine::GameObject* go = Make(PrefabDust))
        if (auto* dust = go->GetComponent<DustEffect>()) dust->StartEffect(ball);
}

void EffectController::StartExploEffect(Ball* ball) {
    if (!ball) return;
    if (engine::GameObject* go = Make(PrefabExplo))
        if (auto* burst = go->GetComponent<ExplosiveEffect>()) burst->StartEffect(ball);
}

void EffectController::StartTextBlood(int value, Boss* boss) {
    if (!boss || !boss->BossHit) return;
    if (engine::GameObject* go = Make(TextBlood))
        if (auto* text = go->GetComponent<::TextBlood>())
            text->StartEffect(value, boss->BossHit->transform().position(),
                              boss->transform().localScale().x);
}

void EffectController::StartRocketEff(engine::Vec2 position) {
    if (GameController::AudioController)
        GameController::AudioController->PlayOneShot(DATA_RESOURCES::AUDIO::ROCKET);
    if (engine::GameObject* go = Make(RocketEffect)) {
        go->transform().SetPosition(position);
        go->transform().SetLocalScale(engine::Random::Range(0.5f, 1.f));
    }
}

void EffectController::StartBombEff(engine::Vec2 position, const engine::Prefab* bombEffect) {
    if (engine::GameObject* go = Make(bombEffect)) go->transform().SetPosition(position);
}

void EffectController::StartPowerUpEff(engine::Vec2 position) {
    if (engine::GameObject* go = Make(PowerUp))
        if (auto* flash = go->GetComponent<PowerUpEffect>()) flash->StartEffect(position);
}

void EffectController::Release(engine::GameObject* effect) {
    if (!effect || effect->destroying()) return;
    if (auto* burst = effect->GetComponent<ExplosiveEffect>()) burst->ReleaseParts();
    if (auto* dust = effect->GetComponent<DustEffect>()) dust->ReleaseParts();
    // The pool leaves an object's moves, scales and turns running: this effect's own are ended
    // here, or one still running would finish (and release) the effect's next use.
    engine::Tweens::Kill(effect);
    TavikPool::Despawn(effect);
}

void EffectController::Clear() {
    engine::Transform& t = transform();
    // Backwards: a copy that is not pooled leaves the list when it is destroyed.
    for (int i = t.childCount() - 1; i >= 0; --i) {
        engine::GameObject* go = t.GetChild(i)->gameObject();
        if (go->activeSelf()) Release(go);
    }
}

int EffectController::ActiveEffects() const {
    const engine::Transform& t = transform();
    int live = 0;
    for (int i = 0; i < t.childCount(); ++i)
        if (const engine::GameObject* go = t.GetChild(i)->gameObject();
            go->activeSelf() && !go->destroying())
            ++live;
    return live;
}
