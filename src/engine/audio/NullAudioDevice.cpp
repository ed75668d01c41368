#include "engine/audio/NullAudioDevice.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"

namespace engine {

bool NullAudioDevice::Open(AudioMixer& mixer) {
    _mixer = &mixer;
    _pendingFrames = 0.0;
    return true;
}

void NullAudioDevice::Pump(float seconds) {
    if (!_mixer || seconds <= 0.f) return;
    _pendingFrames += static_cast<double>(seconds) * AudioClip::kFrequency;
    const int frames = static_cast<int>(_pendingFrames);
    _pendingFrames -= frames;
    _mixer->Mix(nullptr, frames);
}

void NullAudioDevice::Record(const AudioEvent& event) {
    ++_counts[static_cast<size_t>(event.kind)];
    if (_events.size() < kMaxEvents) _events.push_back(event);
}

int NullAudioDevice::CountPlays(std::string_view clipName, bool loopingOnly) const {
    int n = 0;
    for (const AudioEvent& e : _events) {
        if (e.kind != AudioEvent::Kind::Play || (loopingOnly && !e.loop)) continue;
        if (clipName.empty() || (e.clip && e.clip->name() == clipName)) ++n;
    }
    return n;
}

}  // namespace engine
