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
    if (Factory()) _device = Factory()();
    if (_device) {
        _mixer.SetDevice(_device.get());
        if (!_device->Open(_mixer)) {
            Log::Warning("audio: '%s' output failed, playing silently", _device->Name());
            _device.reset();
        }
    }
    if (!_device) {
        _device = std::make_unique<NullAudioDevice>();
        _mixer.SetDevice(_device.get());
        _device->Open(_mixer);
    }
}

AudioSystem::~AudioSystem() {
    _device->Close();
    _mixer.SetDevice(nullptr);
}

void AudioSystem::OnUpdate(float /*dt*/) {
    // Sound runs in real time, whatever the time scale.
    _device->Pump(Time::unscaledDeltaTime);
}

void AudioSystem::OnApplicationPause(bool paused) {
    _mixer.PauseAll(paused);
    _device->SetPaused(paused);
}

}  // namespace engine
