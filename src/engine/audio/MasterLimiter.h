#pragma once
#include <cstdint>

namespace engine {

// Keeps a stereo mix below full scale without touching it while it stays under the knee.
// The detector takes each frame's peak at once (so no frame can get past the ceiling), holds it
// for a moment and lets it go slowly, so that a loud moment is turned down as a whole instead of
// being squared off wave by wave. Above the knee the level bends smoothly towards the ceiling,
// which it never reaches. No look-ahead: the mix is not delayed. Mixing thread; no allocation.
class MasterLimiter {
  public:
    // Below this the gain is exactly 1.
    static constexpr float kKnee = 0.92f;
    // The output's bound; kept under full scale.
    static constexpr float kCeiling = 0.99f;
    static constexpr int kHoldFrames = 882;  // 20 ms
    static constexpr float kReleaseSeconds = 0.15f;

    MasterLimiter();
    // Limits `frames` interleaved stereo frames in place.
    void Process(float* frames, int count);
    // Frames whose gain was below 1 since the start.
    uint64_t limitedFrames() const { return _limitedFrames; }
    // Current gain reduction as a factor (1: none).
    float gain() const { return GainFor(_envelope); }
    void Reset();

  private:
    static float GainFor(float envelope);

    float _releaseFactor;
    float _envelope = 0.f;
    int _holdLeft = 0;
    uint64_t _limitedFrames = 0;
};

}  // namespace engine
