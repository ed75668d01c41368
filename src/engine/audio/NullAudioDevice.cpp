#include "engine/audio/NullAudioDevice.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"

namespace engine {

bool NullAudioDevice::Open(AudioMixer& mixer) {
    mixer_ = &mixer;
    pendingFrames_ = 0.0;
    return true;
}

void NullAudioDevice::Pump(float seconds) {
    if (!mixer_ || seconds <= 0.f) return;
    pendingFrames_ += static_cast<double>(seconds) * AudioClip::kFrequency;
    const int frames = static_cast<int>(pendingFrames_);
    pendingFrames_ -= frames;
    mixer_->Mix(nullptr, frames);
}

void NullAudioDevice::Record(const AudioEvent& event) {
    ++counts_[static_cast<size_t>(event.kind)];
    if (events_.size() < kMaxEvents) events_.push_back(event);
}

int NullAudioDevice::CountPlays(std::string_view clipName, bool loopingOnly) const {
    int n = 0;
    for (const AudioEvent& e : events_) {
        if (e.kind != AudioEvent::Kind::Play || (loopingOnly && !e.loop)) continue;
        if (clipName.empty() || (e.clip && e.clip->name() == clipName)) ++n;
    }
    return n;
}

}  // namespace engine
