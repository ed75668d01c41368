#pragma once
#include <string_view>
#include <vector>

#include "engine/audio/AudioDevice.h"

namespace engine {

// The device of headless runs and tests: no output and no thread. It advances the mixer by the
// frame time, so voices end as they would on a real device, and keeps a record of the requests.
class NullAudioDevice final : public AudioDevice {
  public:
    // The record stops growing here (counts go on) so that a long headless run stays bounded.
    static constexpr size_t kMaxEvents = 4096;

    NullAudioDevice() { _events.reserve(256); }
    bool Open(AudioMixer& mixer) override;
    void Close() override { _mixer = nullptr; }
    void Pump(float seconds) override;
    void Record(const AudioEvent& event) override;
    const char* Name() const override { return "null"; }

    const std::vector<AudioEvent>& events() const { return _events; }
    void ClearEvents() { _events.clear(); }
    // Requests of `kind` since the start (not bounded by kMaxEvents).
    int Count(AudioEvent::Kind kind) const { return _counts[static_cast<size_t>(kind)]; }
    // Recorded starts of the clip named `clipName`, or of every clip when empty.
    int CountPlays(std::string_view clipName = {}, bool loopingOnly = false) const;

  private:
    AudioMixer* _mixer = nullptr;
    double _pendingFrames = 0.0;
    std::vector<AudioEvent> _events;
    int _counts[16] = {};
};

}  // namespace engine
