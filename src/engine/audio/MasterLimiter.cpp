#include "engine/audio/MasterLimiter.h"

#include <cmath>

#include "engine/audio/AudioClip.h"

namespace engine {

MasterLimiter::MasterLimiter()
    : _releaseFactor(static_cast<float>(
          std::exp(-1.0 / (static_cast<double>(kReleaseSeconds) * AudioClip::kFrequency)))) {}

void MasterLimiter::Reset() {
    _envelope = 0.f;
    _holdLeft = 0;
}

float MasterLimiter::GainFor(float envelope) {
    if (envelope <= kKnee) return 1.f;
    // A curve with the slope 1 at the knee, bending towards the ceiling: level knee + r·u/(1+u).
    constexpr float kRange = kCeiling - kKnee;
    const float u = (envelope - kKnee) / kRange;
    return (kKnee + kRange * u / (1.f + u)) / envelope;
}

void MasterLimiter::Process(float* frames, int count) {
    if (_envelope <= kKnee) {
        // At rest: every level under the knee is the same state, so a buffer that stays under it
        // passes untouched (the usual case, and the cheap one).
        bool over = false;
        for (int i = 0; i < 2 * count; ++i) over |= std::fabs(frames[i]) > kKnee;
        if (!over) return;
    }
    for (int f = 0; f < count; ++f) {
        float* s = frames + 2 * f;
        const float l = std::fabs(s[0]);
        const float r = std::fabs(s[1]);
        const float peak = l > r ? l : r;
        if (peak >= _envelope) {
            _envelope = peak;
            _holdLeft = kHoldFrames;
        } else if (_holdLeft > 0) {
            --_holdLeft;
        } else {
            const float released = _envelope * _releaseFactor;
            _envelope = released > peak ? released : peak;
            // Under the knee the envelope is only needed from the next peak on.
            if (_envelope <= kKnee) _envelope = peak;
        }
        if (_envelope <= kKnee) continue;
        const float g = GainFor(_envelope);
        s[0] *= g;
        s[1] *= g;
        ++_limitedFrames;
    }
}

}  // namespace engine
