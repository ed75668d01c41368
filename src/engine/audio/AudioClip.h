#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace engine {

// A sound held in memory: mono or stereo PCM at the mixer's rate, samples interleaved by frame.
// Clips are immutable once made. Voices read them from the mixing thread; a clip that goes away
// first silences the voices playing it. Whoever keeps a pointer to a clip (a source, a cache)
// must still not outlive it: clips kept by Resources live as long as their entry.
class AudioClip {
  public:
    static constexpr int kFrequency = 44100;

    // `samples` holds frames * channels values in [-1, 1]; channels is 1 or 2.
    AudioClip(std::string name, int channels, std::vector<float> samples);
    AudioClip(AudioClip&&) = default;
    AudioClip& operator=(AudioClip&&) = delete;
    ~AudioClip();
    static AudioClip FromPcm16(std::string name, int channels, std::span<const int16_t> samples);

    const std::string& name() const { return _name; }
    int channels() const { return _channels; }
    int frequency() const { return kFrequency; }
    // Frames (samples per channel).
    int samples() const { return _frames; }
    // Seconds.
    float length() const { return static_cast<float>(_frames) / static_cast<float>(kFrequency); }
    const float* data() const { return _data.data(); }

  private:
    std::string _name;
    int _channels;
    int _frames;
    std::vector<float> _data;
};

}  // namespace engine
