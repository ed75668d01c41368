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

// The dispatcher of short visual effects (hits, landings, bursts, upgrades). The effects
// themselves come with the effects subsystem; until then every request shows nothing.
class EffectController : public BaseController {
  public:
    engine::Ref<::PlayController> PlayController;

    void StartBleed(Ball* /*ball*/) {}
    void StartBleed(BossHit* /*bossHit*/) {}
    void StartDustEffect(Ball* /*ball*/) {}
    void StartExploEffect(Ball* /*ball*/) {}
    void StartTextBlood(int /*value*/, Boss* /*boss*/) {}
    void StartRocketEff(engine::Vec2 /*position*/) {}
    void StartBombEff(engine::Vec2 /*position*/, const engine::Prefab* /*bombEffect*/) {}
    void StartPowerUpEff(engine::Vec2 /*position*/) {}
};
