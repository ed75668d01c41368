#include "engine/audio/SdlAudioDevice.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/SdlAudioOutput.h"

namespace engine {

bool SdlAudioDevice::Open(AudioMixer& mixer) {
    Close();
    SdlAudioOutput::StartOpening();
    if (SdlAudioOutput::state() == SdlAudioOutput::State::Failed) {
        SdlAudioOutput::Close();
        return false;
    }
    _mixer = &mixer;
    _pendingFrames = 0.0;
    SdlAudioOutput::Attach(&mixer);
    return true;
}

void SdlAudioDevice::Close() {
    if (!_mixer) return;
    _mixer = nullptr;
    SdlAudioOutput::Close();
}

void SdlAudioDevice::Lock() { SdlAudioOutput::Lock(); }

void SdlAudioDevice::Unlock() { SdlAudioOutput::Unlock(); }

void SdlAudioDevice::SetPaused(bool paused) { SdlAudioOutput::SetPaused(paused); }

void SdlAudioDevice::Pump(float seconds) {
    // Only an output that failed after the world started leaves the mixer to the frames.
    if (!_mixer || seconds <= 0.f || SdlAudioOutput::state() != SdlAudioOutput::State::Failed)
        return;
    _pendingFrames += static_cast<double>(seconds) * AudioClip::kFrequency;
    const int frames = static_cast<int>(_pendingFrames);
    _pendingFrames -= frames;
    _mixer->Mix(nullptr, frames);
}

std::unique_ptr<AudioDevice> MakeSdlAudioDevice() { return std::make_unique<SdlAudioDevice>(); }

}  // namespace engine
