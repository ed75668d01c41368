#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioMixer.h"

namespace engine {

// A device without output or thread that really mixes, by the frame time like the null device,
// and measures what a listener would hear: the peak, the frames at full scale (clipped), the
// largest sample-to-sample step and how many frames step further than a chosen bound, and the
// level. It keeps no samples, so a run of any length costs the same and nothing allocates.
class CaptureAudioDevice final : public AudioDevice {
  public:
    struct Measures {
        int64_t frames = 0;
        float peak = 0.f;
        int64_t clippedFrames = 0;   // a side at or beyond full scale
        float maxStep = 0.f;         // largest change between neighbouring samples of a side
        int64_t framesOverStep = 0;  // frames whose step exceeds the bound
        double sumSquares = 0.0;
        float Rms() const;
    };

    explicit CaptureAudioDevice(float stepBound = 1.f) : _stepBound(stepBound) {}
    bool Open(AudioMixer& mixer) override;
    void Close() override { _mixer = nullptr; }
    void Pump(float seconds) override;
    const char* Name() const override { return "capture"; }

    // Mixes and measures `frames` frames at once.
    void Capture(int frames);
    const Measures& measures() const { return _measures; }
    // Starts measuring afresh; the step from the last sample heard is still checked.
    void ResetMeasures() { _measures = {}; }
    void SetStepBound(float bound) { _stepBound = bound; }

  private:
    static constexpr int kChunkFrames = 1024;

    AudioMixer* _mixer = nullptr;
    double _pendingFrames = 0.0;
    float _stepBound;
    float _last[AudioMixer::kOutputChannels] = {};
    Measures _measures;
    std::array<float, static_cast<std::size_t>(kChunkFrames) * AudioMixer::kOutputChannels>
        _buffer{};
};

}  // namespace engine
