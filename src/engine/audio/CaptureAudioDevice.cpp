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
    _mixer = &mixer;
    _pendingFrames = 0.0;
    return true;
}

void CaptureAudioDevice::Pump(float seconds) {
    if (!_mixer || seconds <= 0.f) return;
    _pendingFrames += static_cast<double>(seconds) * AudioClip::kFrequency;
    const int frames = static_cast<int>(_pendingFrames);
    _pendingFrames -= frames;
    Capture(frames);
}

void CaptureAudioDevice::Capture(int frames) {
    if (!_mixer) return;
    constexpr int kChannels = AudioMixer::kOutputChannels;
    while (frames > 0) {
        const int n = std::min(frames, kChunkFrames);
        _mixer->Mix(_buffer.data(), n);
        for (int f = 0; f < n; ++f) {
            bool clipped = false;
            bool overStep = false;
            for (int c = 0; c < kChannels; ++c) {
                const float s = _buffer[static_cast<size_t>(f * kChannels + c)];
                const float a = std::fabs(s);
                const float step = std::fabs(s - _last[c]);
                _last[c] = s;
                _measures.peak = std::max(_measures.peak, a);
                _measures.maxStep = std::max(_measures.maxStep, step);
                _measures.sumSquares += static_cast<double>(s) * static_cast<double>(s);
                clipped = clipped || a >= 1.f;
                overStep = overStep || step > _stepBound;
            }
            _measures.clippedFrames += clipped ? 1 : 0;
            _measures.framesOverStep += overStep ? 1 : 0;
        }
        _measures.frames += n;
        frames -= n;
    }
}

}  // namespace engine
