#include "engine/util/Random.h"

#include <chrono>
#include <cmath>
#include <random>

#include "engine/math/Trig.h"

namespace engine {
namespace {
uint32_t g_s[4] = {0x9E3779B9u, 0x243F6A88u, 0xB7E15162u, 0x71374491u};

inline uint32_t Rotl(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

uint64_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
}  // namespace

void Random::Seed(uint64_t seed) {
    uint64_t x = seed;
    const uint64_t a = SplitMix(x), b = SplitMix(x);
    g_s[0] = static_cast<uint32_t>(a);
    g_s[1] = static_cast<uint32_t>(a >> 32);
    g_s[2] = static_cast<uint32_t>(b);
    g_s[3] = static_cast<uint32_t>(b >> 32);
    if ((g_s[0] | g_s[1] | g_s[2] | g_s[3]) == 0) g_s[0] = 1;
}

uint64_t Random::EntropySeed() {
    uint64_t seed =
        static_cast<uint64_t>(std::chrono::high_resolution_clock::now().time_since_epoch().count());
    try {
        std::random_device device;
        seed ^= (static_cast<uint64_t>(device()) << 32) ^ device();
    } catch (...) {
        // No entropy source: the clock alone still differs from launch to launch.
    }
    return SplitMix(seed);
}

uint64_t Random::StateFingerprint() {
    return (static_cast<uint64_t>(g_s[0] ^ Rotl(g_s[2], 16)) << 32) | (g_s[1] ^ Rotl(g_s[3], 16));
}

uint32_t Random::NextU32() {
    const uint32_t result = Rotl(g_s[1] * 5, 7) * 9;
    const uint32_t t = g_s[1] << 9;
    g_s[2] ^= g_s[0];
    g_s[3] ^= g_s[1];
    g_s[1] ^= g_s[2];
    g_s[0] ^= g_s[3];
    g_s[2] ^= t;
    g_s[3] = Rotl(g_s[3], 11);
    return result;
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive == minInclusive) return minInclusive;
    // Reversed bounds draw from (max, min], mirroring the forward rule.
    if (maxExclusive < minInclusive) return minInclusive - Range(0, minInclusive - maxExclusive);
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    const uint64_t r = (static_cast<uint64_t>(NextU32()) * span) >> 32;
    return static_cast<int>(minInclusive + static_cast<int64_t>(r));
}

float Random::Value() {
    // 24 random bits over 2^24 - 1 steps reach both 0 and 1.
    return static_cast<float>(NextU32() >> 8) / 16777215.f;
}

float Random::Range(float minInclusive, float maxInclusive) {
    return minInclusive + (maxInclusive - minInclusive) * Value();
}

Vec2 Random::InsideUnitCircle() {
    const float angle = Range(0.f, 6.2831853f);
    const float r = std::sqrt(Value());
    return {engine::Trig::Cos(angle) * r, engine::Trig::Sin(angle) * r};
}

}  // namespace engine
