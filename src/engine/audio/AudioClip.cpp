#include "engine/audio/AudioClip.h"

#include <utility>

#include "engine/audio/AudioMixer.h"

namespace engine {

AudioClip::AudioClip(std::string name, int channels, std::vector<float> samples)
    : _name(std::move(name)),
      _channels(channels == 2 ? 2 : 1),
      _frames(static_cast<int>(samples.size()) / _channels),
      _data(std::move(samples)) {
    _data.resize(static_cast<size_t>(_frames) * static_cast<size_t>(_channels));
}

AudioClip::~AudioClip() { AudioMixer::StopClipEverywhere(this); }

AudioClip AudioClip::FromPcm16(std::string name, int channels, std::span<const int16_t> samples) {
    std::vector<float> data(samples.size());
    for (size_t i = 0; i < samples.size(); ++i) data[i] = static_cast<float>(samples[i]) / 32768.f;
    return AudioClip(std::move(name), channels, std::move(data));
}

}  // namespace engine
