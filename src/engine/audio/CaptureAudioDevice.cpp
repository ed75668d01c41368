#include "engine/audio/CaptureAudioDevice.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"

namespace engine {

float CaptureAudioDevice::Measures::Rms() const {
    if (frames <= 0) return 0.f;
    return static_cast<float>(
        std::sqrt(sumSquares / static_cast<double>(frames * AudioMixer::kOutputChannels)));
}

bool CaptureAudioDevice::Open(AudioMixer& mixer) {
    mixer_ = &mixer;
    pendingFrames_ = 0.0;
    return true;
}

void CaptureAudioDevice::Pump(float seconds) {
    if (!mixer_ || seconds <= 0.f) return;
    pendingFrames_ += static_cast<double>(seconds) * AudioClip::kFrequency;
    const int frames = static_cast<int>(pendingFrames_);
    pendingFrames_ -= frames;
    Capture(frames);
}

void CaptureAudioDevice::Capture(int frames) {
    if (!mixer_) return;
    constexpr int kChannels = AudioMixer::kOutputChannels;
    while (frames > 0) {
        const int n = std::min(frames, kChunkFrames);
        mixer_->Mix(buffer_.data(), n);
        for (int f = 0; f < n; ++f) {
            bool clipped = false;
            bool overStep = false;
            for (int c = 0; c < kChannels; ++c) {
                const float s = buffer_[static_cast<size_t>(f * kChannels + c)];
                const float a = std::fabs(s);
                const float step = std::fabs(s - last_[c]);
                last_[c] = s;
                measures_.peak = std::max(measures_.peak, a);
                measures_.maxStep = std::max(measures_.maxStep, step);
                measures_.sumSquares += static_cast<double>(s) * static_cast<double>(s);
                clipped = clipped || a >= 1.f;
                overStep = overStep || step > stepBound_;
            }
            measures_.clippedFrames += clipped ? 1 : 0;
            measures_.framesOverStep += overStep ? 1 : 0;
        }
        measures_.frames += n;
        frames -= n;
    }
}

}  // namespace engine
