#pragma once
#include <cstdint>
#include <memory>

#include "engine/audio/AudioDevice.h"

namespace engine {

// The SDL audio output (SdlAudioOutput): stereo float at 44100 Hz, 1024-frame buffers, mixed in
// SDL's callback thread. SDL converts to whatever the hardware wants. The output may still be
// opening when the world starts; should it fail then, the mixer is advanced by the frame time
// as on the null device, so voices end as they would with sound.
class SdlAudioDevice final : public AudioDevice {
  public:
    ~SdlAudioDevice() override { Close(); }
    // False when the output has already failed to open.
    bool Open(AudioMixer& mixer) override;
    void Close() override;
    void Lock() override;
    void Unlock() override;
    void SetPaused(bool paused) override;
    void Pump(float seconds) override;
    const char* Name() const override { return "sdl"; }

  private:
    AudioMixer* _mixer = nullptr;
    double _pendingFrames = 0.0;
};

std::unique_ptr<AudioDevice> MakeSdlAudioDevice();

}  // namespace engine
