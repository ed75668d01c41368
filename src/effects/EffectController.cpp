#include "effects/EffectController.h"

#include "app/GameController.h"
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

engine::GameObject* EffectController::Make(const engine::Prefab* prefab) {
    return prefab ? prefab->Instantiate(gameObject()) : nullptr;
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

void EffectController::Clear() {
    engine::Transform& t = transform();
    for (int i = 0; i < t.childCount(); ++i) engine::Destroy(t.GetChild(i)->gameObject());
}

int EffectController::ActiveEffects() const {
    const engine::Transform& t = transform();
    int live = 0;
    for (int i = 0; i < t.childCount(); ++i)
        if (!t.GetChild(i)->gameObject()->destroying()) ++live;
    return live;
}
