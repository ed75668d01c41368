#include "engine/audio/SdlAudioDevice.h"

#include <SDL.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/util/Log.h"

namespace engine {

bool SdlAudioDevice::Open(AudioMixer& mixer) {
    Close();
    if (!SDL_WasInit(SDL_INIT_AUDIO)) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            Log::Warning("audio: SDL audio unavailable: %s", SDL_GetError());
            return false;
        }
        _initialisedSubsystem = true;
    }
    _mixer = &mixer;
    SDL_AudioSpec want{};
    want.freq = AudioClip::kFrequency;
    want.format = AUDIO_F32SYS;
    want.channels = AudioMixer::kOutputChannels;
    want.samples = 1024;
    want.callback = &SdlAudioDevice::Callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    // No changes allowed: SDL converts our format to the hardware's.
    _device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (_device == 0) {
        Log::Warning("audio: cannot open an output: %s", SDL_GetError());
        Close();
        return false;
    }
    Log::Info("audio: output '%s' opened, %d Hz, %d-frame buffer", SDL_GetCurrentAudioDriver(),
              have.freq, have.samples);
    SDL_PauseAudioDevice(_device, 0);
    return true;
}

void SdlAudioDevice::Close() {
    if (_device != 0) {
        SDL_CloseAudioDevice(_device);  // waits for a running callback
        _device = 0;
    }
    _mixer = nullptr;
    if (_initialisedSubsystem) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        _initialisedSubsystem = false;
    }
}

void SdlAudioDevice::Lock() {
    if (_device != 0) SDL_LockAudioDevice(_device);
}

void SdlAudioDevice::Unlock() {
    if (_device != 0) SDL_UnlockAudioDevice(_device);
}

void SdlAudioDevice::SetPaused(bool paused) {
    if (_device != 0) SDL_PauseAudioDevice(_device, paused ? 1 : 0);
}

void SdlAudioDevice::Callback(void* user, uint8_t* stream, int length) {
    auto* self = static_cast<SdlAudioDevice*>(user);
    const int frames = length / static_cast<int>(sizeof(float) * AudioMixer::kOutputChannels);
    if (self->_mixer)
        self->_mixer->Mix(reinterpret_cast<float*>(stream), frames);
    else
        SDL_memset(stream, 0, static_cast<size_t>(length));
}

std::unique_ptr<AudioDevice> MakeSdlAudioDevice() { return std::make_unique<SdlAudioDevice>(); }

}  // namespace engine
