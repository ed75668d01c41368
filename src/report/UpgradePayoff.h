#pragma once
#include <vector>

#include "report/SessionRuns.h"

// Whether an upgrade helps where it is needed: every retry of a level just lost, grouped by
// what the bot bought in between, and how many of those retries cleared it.
class UpgradePayoff {
  public:
    enum Bought { Nothing, Speed, Power, Both, Kinds };
    static const char* Name(int bought);

    explicit UpgradePayoff(const std::vector<SessionRuns>& sessions);
    int retries(int bought) const { return _retries[bought]; }
    int clears(int bought) const { return _clears[bought]; }
    // Clears / finished retries; NaN when none.
    double rate(int bought) const;

  private:
    int _retries[Kinds] = {};
    int _finished[Kinds] = {};
    int _clears[Kinds] = {};
};
