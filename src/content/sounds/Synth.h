#pragma once
#include <cstdint>
#include <deque>
#include <utility>
#include <vector>

// A small additive synthesiser for the game's generated sounds: band-limited oscillators with
// pitch glides and exponential envelopes, and filtered noise. Everything is deterministic.
namespace content::synth {

constexpr int kRate = 44100;

enum class Wave : uint8_t { Sine, Triangle, Square, Saw };

struct Tone {
    Wave wave = Wave::Sine;
    float start = 0.f;  // seconds
    float duration = 0.1f;
    float freq = 440.f;
    float freqEnd = 0.f;  // glides exponentially to this over the duration; 0 keeps freq
    float gain = 0.5f;
    float attack = 0.004f;   // linear rise, seconds
    float decay = 0.f;       // exponential fall, per second
    float release = 0.008f;  // linear fall at the end, seconds
    float duty = 0.5f;       // square only
    float vibratoHz = 0.f;
    float vibratoDepth = 0.f;  // fraction of the frequency
    bool operator==(const Tone&) const = default;
};

struct NoiseBurst {
    float start = 0.f;
    float duration = 0.1f;
    float gain = 0.5f;
    float attack = 0.001f;
    float decay = 0.f;
    float release = 0.008f;
    float lowpass = 18000.f;  // Hz
    float lowpassEnd = 0.f;   // glides to this; 0 keeps lowpass
    float highpass = 0.f;     // Hz, 0 for none
    uint32_t seed = 1;
    bool operator==(const NoiseBurst&) const = default;
};

// A mono buffer that sounds are added into. A wrapping track folds whatever runs past its end
// back onto its start, so that a loop plays without a seam.
class Track {
  public:
    Track(float seconds, bool wrap = false);
    explicit Track(int frames, bool wrap = false);

    void Add(const Tone& tone);
    void Add(const NoiseBurst& noise);
    // Adds `sound` (rendered from time 0) starting at `start` seconds.
    void Add(const std::vector<float>& sound, float start);
    // Adds a copy of the track delayed by `seconds` at `gain` (an echo).
    void Echo(float seconds, float gain);
    // Scales to the given peak (no change for silence).
    void Normalize(float peak);
    int frames() const { return static_cast<int>(_samples.size()); }
    std::vector<float>& samples() { return _samples; }
    std::vector<float> Take() { return std::move(_samples); }

  private:
    std::vector<float> _samples;
    bool _wrap;
};

// Renders each distinct sound once, for sequences that repeat the same notes and hits: laying
// a copy is far cheaper than synthesising it again.
class SoundCache {
  public:
    // The sound rendered from time 0 (its start is ignored). Stays valid as long as the cache.
    const std::vector<float>& Get(const Tone& tone);
    const std::vector<float>& Get(const NoiseBurst& noise);

  private:
    template <class T>
    struct Entry {
        T key;
        std::vector<float> samples;
    };
    template <class T>
    static const std::vector<float>& Find(std::deque<Entry<T>>& entries, T key);

    std::deque<Entry<Tone>> _tones;
    std::deque<Entry<NoiseBurst>> _noises;
};

// Frequency of a MIDI note number (69 is A4, 440 Hz).
float NoteHz(int midi);

}  // namespace content::synth
