#pragma once
#include <functional>
#include <memory>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/EngineSystem.h"

namespace engine {

class World;

// The world's sound: one mixer on one output device. Worlds use the null device unless the
// application installed a factory for a real one (the window backend installs SDL's).
class AudioSystem final : public EngineSystem {
  public:
    using DeviceFactory = std::function<std::unique_ptr<AudioDevice>()>;

    explicit AudioSystem(World& world);
    ~AudioSystem() override;

    // For worlds made from now on; an empty factory goes back to the null device.
    static void SetDeviceFactory(DeviceFactory factory);

    AudioMixer& mixer() { return _mixer; }
    AudioDevice& device() { return *_device; }

    int Order() const override { return 100; }
    void OnUpdate(float dt) override;
    void OnApplicationPause(bool paused) override;

  private:
    AudioMixer _mixer;  // declared first: the device stops pulling it before it goes
    std::unique_ptr<AudioDevice> _device;
};

}  // namespace engine
