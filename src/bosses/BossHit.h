#pragma once
#include "app/BaseController.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"

class Boss;

// The boss's hit area (tag "bosshit"): every weapon damages the boss through it.
class BossHit : public BaseController {
  public:
    engine::Ref<::Boss> Boss;
    // The colour of the boss's blood and of the balls it throws as they appear.
    engine::Color BloodColor = engine::Color::FromBytes(255, 60, 60);
};
