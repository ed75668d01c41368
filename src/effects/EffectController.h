#pragma once
#include "app/BaseController.h"
#include "engine/core/Object.h"
#include "engine/math/Vec2.h"

namespace engine {
class Prefab;
}

class Ball;
class BossHit;
class Boss;
class PlayController;

// The dispatcher of short visual effects (hits, landings, bursts, upgrades): each request takes
// a copy of one template from the object pool, under this node, and starts it; every copy goes
// back to the pool by itself when it is done (a steady stream of hits makes no new objects).
class EffectController : public BaseController {
  public:
    engine::Ref<::PlayController> PlayController;
    // Templates; set in the stage.
    const engine::Prefab* PrefabExplo = nullptr;
    const engine::Prefab* PrefabDust = nullptr;
    const engine::Prefab* Blood = nullptr;
    const engine::Prefab* RocketEffect = nullptr;
    const engine::Prefab* TextBlood = nullptr;
    const engine::Prefab* PowerUp = nullptr;

    // Fills the pools for the heaviest storm of play, so a storm makes no new objects.
    void Start() override;

    void StartBleed(Ball* ball);
    void StartBleed(BossHit* bossHit);
    void StartDustEffect(Ball* ball);
    void StartExploEffect(Ball* ball);
    void StartTextBlood(int value, Boss* boss);
    void StartRocketEff(engine::Vec2 position);
    void StartBombEff(engine::Vec2 position, const engine::Prefab* bombEffect);
    void StartPowerUpEff(engine::Vec2 position);

    // Droplets per hit at a fire speed of `fireSpeed` shots per second (a random draw below 10).
    static int BloodCount(float fireSpeed);
    // Removes every effect still playing (a run has ended).
    void Clear();
    // Ends one effect: its parts and itself back to the pool (destroyed when not pooled).
    static void Release(engine::GameObject* effect);
    int ActiveEffects() const;

    // Copies waiting in the pools once the controller has started: enough for 200 shots a
    // second on eight balls (a droplet a hit), a burst every frame and a landing now and then.
    static constexpr int kPreloadBursts = 40;  // a burst lives 0.6 s
    static constexpr int kPreloadDroplets = 96;
    static constexpr int kPreloadDust = 8;

  private:
    engine::GameObject* Make(const engine::Prefab* prefab);
    float FireSpeed() const;
};
