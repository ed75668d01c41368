#pragma once
// A small deterministic generator for benchmark scenes, so that two worlds built from it hold
// the very same bodies (the game's own generator is left to the game).
#include <cstdint>

struct Lcg {
    uint32_t s = 12345u;
    float Next() {
        s = s * 1664525u + 1013904223u;
        return static_cast<float>(s >> 8) / 16777216.f;
    }
    float Range(float a, float b) { return a + (b - a) * Next(); }
};
