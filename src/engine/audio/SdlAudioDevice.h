#pragma once
#include <cstdint>
#include <memory>

#include "engine/audio/AudioDevice.h"

namespace engine {

// The SDL audio output: stereo float at 44100 Hz, 1024-frame buffers, mixed in SDL's callback
// thread. SDL converts to whatever the hardware wants.
class SdlAudioDevice final : public AudioDevice {
  public:
    ~SdlAudioDevice() override { Close(); }
    bool Open(AudioMixer& mixer) override;
    void Close() override;
    void Lock() override;
    void Unlock() override;
    void SetPaused(bool paused) override;
    const char* Name() const override { return "sdl"; }

  private:
    static void Callback(void* user, uint8_t* stream, int length);

    AudioMixer* _mixer = nullptr;
    uint32_t _device = 0;
    bool _initialisedSubsystem = false;
};

std::unique_ptr<AudioDevice> MakeSdlAudioDevice();

}  // namespace engine
