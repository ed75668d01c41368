#include "engine/audio/MasterLimiter.h"

#include <cmath>

#include "engine/audio/AudioClip.h"

namespace engine {

MasterLimiter::MasterLimiter()
    : releaseFactor_(static_cast<float>(
          std::exp(-1.0 / (static_cast<double>(kReleaseSeconds) * AudioClip::kFrequency)))) {}

void MasterLimiter::Reset() {
    envelope_ = 0.f;
    holdLeft_ = 0;
}

float MasterLimiter::GainFor(float envelope) {
    if (envelope <= kKnee) return 1.f;
    // A curve with the slope 1 at the knee, bending towards the ceiling: level knee + r·u/(1+u).
    constexpr float kRange = kCeiling - kKnee;
    const float u = (envelope - kKnee) / kRange;
    return (kKnee + kRange * u / (1.f + u)) / envelope;
}

void MasterLimiter::Process(float* frames, int count) {
    if (envelope_ <= kKnee) {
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
        if (peak >= envelope_) {
            envelope_ = peak;
            holdLeft_ = kHoldFrames;
        } else if (holdLeft_ > 0) {
            --holdLeft_;
        } else {
            const float released = envelope_ * releaseFactor_;
            envelope_ = released > peak ? released : peak;
            // Under the knee the envelope is only needed from the next peak on.
            if (envelope_ <= kKnee) envelope_ = peak;
        }
        if (envelope_ <= kKnee) continue;
        const float g = GainFor(envelope_);
        s[0] *= g;
        s[1] *= g;
        ++limitedFrames_;
    }
}

}  // namespace engine
