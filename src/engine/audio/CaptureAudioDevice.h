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

    explicit CaptureAudioDevice(float stepBound = 1.f) : stepBound_(stepBound) {}
    bool Open(AudioMixer& mixer) override;
    void Close() override { mixer_ = nullptr; }
    void Pump(float seconds) override;
    const char* Name() const override { return "capture"; }

    // Mixes and measures `frames` frames at once.
    void Capture(int frames);
    const Measures& measures() const { return measures_; }
    // Starts measuring afresh; the step from the last sample heard is still checked.
    void ResetMeasures() { measures_ = {}; }
    void SetStepBound(float bound) { stepBound_ = bound; }

  private:
    static constexpr int kChunkFrames = 1024;

    AudioMixer* mixer_ = nullptr;
    double pendingFrames_ = 0.0;
    float stepBound_;
    float last_[AudioMixer::kOutputChannels] = {};
    Measures measures_;
    std::array<float, static_cast<std::size_t>(kChunkFrames) * AudioMixer::kOutputChannels>
        buffer_{};
};

}  // namespace engine
