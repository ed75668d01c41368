#include "engine/audio/AudioClip.h"

#include <utility>

#include "engine/audio/AudioMixer.h"

namespace engine {

AudioClip::AudioClip(std::string name, int channels, std::vector<float> samples)
    : name_(std::move(name)),
      channels_(channels == 2 ? 2 : 1),
      frames_(static_cast<int>(samples.size()) / channels_),
      data_(std::move(samples)) {
    data_.resize(static_cast<size_t>(frames_) * static_cast<size_t>(channels_));
}

AudioClip::~AudioClip() { AudioMixer::StopClipEverywhere(this); }

AudioClip AudioClip::FromPcm16(std::string name, int channels, std::span<const int16_t> samples) {
    std::vector<float> data(samples.size());
    for (size_t i = 0; i < samples.size(); ++i) data[i] = static_cast<float>(samples[i]) / 32768.f;
    return AudioClip(std::move(name), channels, std::move(data));
}

}  // namespace engine
