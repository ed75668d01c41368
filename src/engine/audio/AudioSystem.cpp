#include "engine/audio/AudioSystem.h"

#include "engine/audio/NullAudioDevice.h"
#include "engine/core/Time.h"
#include "engine/util/Log.h"

namespace engine {
namespace {
AudioSystem::DeviceFactory& Factory() {
    static AudioSystem::DeviceFactory factory;
    return factory;
}
}  // namespace

void AudioSystem::SetDeviceFactory(DeviceFactory factory) { Factory() = std::move(factory); }

AudioSystem::AudioSystem(World& /*world*/) {
    if (Factory()) device_ = Factory()();
    if (device_) {
        mixer_.SetDevice(device_.get());
        if (!device_->Open(mixer_)) {
            Log::Warning("audio: '%s' output failed, playing silently", device_->Name());
            device_.reset();
        }
    }
    if (!device_) {
        device_ = std::make_unique<NullAudioDevice>();
        mixer_.SetDevice(device_.get());
        device_->Open(mixer_);
    }
}

AudioSystem::~AudioSystem() {
    device_->Close();
    mixer_.SetDevice(nullptr);
}

void AudioSystem::OnUpdate(float /*dt*/) {
    // Sound runs in real time, whatever the time scale.
    device_->Pump(Time::unscaledDeltaTime);
}

void AudioSystem::OnApplicationPause(bool paused) {
    mixer_.PauseAll(paused);
    device_->SetPaused(paused);
}

}  // namespace engine
