#pragma once
#include "bosses/Boss.h"

// The boss that only takes hits: it never attacks, never throws balls and never moves; it gives
// its coins and dies like any boss.
class Boss2 : public Boss {
  public:
    void Start() override {}
    void Update() override {}
};
