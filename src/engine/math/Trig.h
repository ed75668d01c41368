#pragma once

namespace engine {

// Sine, cosine and arc tangents that give the same bits on every platform. The C libraries
// round the last bit of sinf, cosf, atan2f and asinf differently (glibc against the
// WebAssembly build's musl), which is enough for a replay to play differently elsewhere.
// These work in double with +, -, * and / only (each exactly rounded everywhere), so the
// float they return is the nearest to the true value or next to it.
//
// Angles are reduced with a two-part pi/2 that stays exact for |x| up to about a million
// radians; beyond that the result loses accuracy (still the same on every platform).
class Trig {
  public:
    static float Sin(float x);
    static float Cos(float x);
    // Both at once (one range reduction).
    static void SinCos(float x, float& sine, float& cosine);
    static float Atan2(float y, float x);
    static float Asin(float x);
};

}  // namespace engine
