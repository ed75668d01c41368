#pragma once
#include <cstdint>

#include "engine/math/Vec2.h"

namespace engine {

// The shared random generator (xoshiro128**), seedable for tests and headless runs, with
// integer ranges [min, max) (equal bounds give min) and float ranges [min, max] inclusive.
class Random {
  public:
    // The seed of runs that must replay without being told one (headless runs).
    static constexpr uint64_t kDefaultSeed = 1;

    static void Seed(uint64_t seed);
    // A seed nobody can predict: the OS's entropy mixed with the clock (either alone may be
    // missing or weak on some platform).
    static uint64_t EntropySeed();
    static uint32_t NextU32();
    static int Range(int minInclusive, int maxExclusive);
    static float Range(float minInclusive, float maxInclusive);
    static float Value();  // [0, 1]
    static Vec2 InsideUnitCircle();
    static bool Chance(float probability) { return Value() < probability; }
    // The generator's state as one number (equal states, equal numbers), for replay checks.
    static uint64_t StateFingerprint();
};

}  // namespace engine
