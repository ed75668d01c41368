#include "content/sounds/Synth.h"

#include <algorithm>
#include <cmath>

namespace content::synth {
namespace {

constexpr float kPi = 3.14159265358979f;

// Removes the step discontinuity of a naive square or saw (polynomial band-limited step).
float PolyBlep(float t, float dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.f;
    }
    if (t > 1.f - dt) {
        t = (t - 1.f) / dt;
        return t * t + t + t + 1.f;
    }
    return 0.f;
}

// sin(2 pi phase) for phase in [0, 1), by a refined parabola (error well below audibility).
float FastSine(float phase) {
    const float u = 2.f * phase - 1.f;
    float y = 4.f * u - 4.f * u * std::fabs(u);
    y = 0.225f * (y * std::fabs(y) - y) + y;
    return -y;
}

float Oscillator(Wave wave, float phase, float dt, float duty) {
    switch (wave) {
        case Wave::Sine:
            return FastSine(phase);
        case Wave::Triangle:
            return 1.f - 4.f * std::fabs(phase - 0.5f);
        case Wave::Square: {
            float v = phase < duty ? 1.f : -1.f;
            v += PolyBlep(phase, dt);
            float shifted = phase + 1.f - duty;
            if (shifted >= 1.f) shifted -= 1.f;
            v -= PolyBlep(shifted, dt);
            // A narrow pulse has a mean of 2 * duty - 1; without it, notes would thump.
            return v - (2.f * duty - 1.f);
        }
        case Wave::Saw:
            return 2.f * phase - 1.f - PolyBlep(phase, dt);
    }
    return 0.f;
}

float OnePole(float hz) {
    return 1.f - std::exp(-2.f * kPi * std::min(hz, 0.45f * kRate) / static_cast<float>(kRate));
}

int ToFrames(float seconds) {
    return static_cast<int>(std::lround(seconds * static_cast<float>(kRate)));
}

// The amplitude shape shared by tones and noise: linear attack, exponential decay, linear release.
class Envelope {
  public:
    Envelope(int frames, float attack, float decay, float release)
        : _frames(frames),
          _invAttack(attack > 0.f ? 1.f / (attack * kRate) : 1e9f),
          _invRelease(release > 0.f ? 1.f / (release * kRate) : 1e9f),
          _fall(std::exp(-decay / static_cast<float>(kRate))) {}
    float Next(int i) {
        const float rise = std::min(1.f, static_cast<float>(i) * _invAttack);
        const float end = std::min(1.f, static_cast<float>(_frames - i) * _invRelease);
        const float v = _level * rise * end;
        _level *= _fall;
        return v;
    }

  private:
    int _frames;
    float _invAttack;
    float _invRelease;
    float _fall;
    float _level = 1.f;
};

}  // namespace

float NoteHz(int midi) { return 440.f * std::pow(2.f, static_cast<float>(midi - 69) / 12.f); }

Track::Track(float seconds, bool wrap) : Track(ToFrames(seconds), wrap) {}
Track::Track(int frames, bool wrap)
    : _samples(static_cast<size_t>(std::max(frames, 1)), 0.f), _wrap(wrap) {}

namespace {

// Calls `render(dst, begin, end)` for the stretches of [s0, s0 + n) that land in the track: dst[0]
// is where sample `begin` of the sound goes. A wrapping track takes the overhang at its start.
template <class Render>
void ForEachStretch(std::vector<float>& samples, bool wrap, int64_t s0, int n, Render&& render) {
    const int64_t size = static_cast<int64_t>(samples.size());
    int begin = 0;
    while (begin < n) {
        int64_t at = s0 + begin;
        if (at >= size) {
            if (!wrap) return;
            at %= size;
        }
        const int end = static_cast<int>(std::min<int64_t>(n, begin + (size - at)));
        render(samples.data() + at, begin, end);
        begin = end;
    }
}

struct ToneState {
    float phase = 0.f;
    float freq;
    float vibPhase = 0.f;
    Envelope env;
};

template <Wave W, bool Vibrato>
void RenderTone(float* dst, int begin, int end, const Tone& t, float glide, ToneState& st) {
    // Locals, so that writes to the track cannot be taken to change the parameters.
    const float gain = t.gain;
    const float duty = t.duty;
    const float vibStep = t.vibratoHz / static_cast<float>(kRate);
    const float vibDepth = t.vibratoDepth;
    const float vibEase = 1.f / (0.15f * kRate);
    const float invRate = 1.f / static_cast<float>(kRate);
    float phase = st.phase, freq = st.freq, vibPhase = st.vibPhase;
    Envelope env = st.env;
    for (int i = begin; i < end; ++i) {
        float f = freq;
        if constexpr (Vibrato) {
            // Vibrato eases in so that short notes stay clean.
            const float depth = vibDepth * std::min(1.f, static_cast<float>(i) * vibEase);
            f *= 1.f + depth * FastSine(vibPhase);
            vibPhase += vibStep;
            if (vibPhase >= 1.f) vibPhase -= 1.f;
        }
        const float dt = f * invRate;
        dst[i - begin] += gain * env.Next(i) * Oscillator(W, phase, dt, duty);
        phase += dt;
        if (phase >= 1.f) phase -= 1.f;
        freq *= glide;
    }
    st.env = env;
    st.phase = phase;
    st.freq = freq;
    st.vibPhase = vibPhase;
}

template <Wave W>
void RenderToneWave(float* dst, int begin, int end, const Tone& t, float glide, ToneState& st) {
    if (t.vibratoDepth > 0.f)
        RenderTone<W, true>(dst, begin, end, t, glide, st);
    else
        RenderTone<W, false>(dst, begin, end, t, glide, st);
}

}  // namespace

void Track::Add(const Tone& t) {
    const int n = ToFrames(t.duration);
    const float glide =
        t.freqEnd > 0.f && n > 0 ? std::pow(t.freqEnd / t.freq, 1.f / static_cast<float>(n)) : 1.f;
    ToneState st{.freq = t.freq, .env = Envelope(n, t.attack, t.decay, t.release)};
    ForEachStretch(_samples, _wrap, ToFrames(t.start), n, [&](float* dst, int begin, int end) {
        switch (t.wave) {
            case Wave::Sine:
                RenderToneWave<Wave::Sine>(dst, begin, end, t, glide, st);
                break;
            case Wave::Triangle:
                RenderToneWave<Wave::Triangle>(dst, begin, end, t, glide, st);
                break;
            case Wave::Square:
                RenderToneWave<Wave::Square>(dst, begin, end, t, glide, st);
                break;
            case Wave::Saw:
                RenderToneWave<Wave::Saw>(dst, begin, end, t, glide, st);
                break;
        }
    });
}

void Track::Add(const NoiseBurst& b) {
    const int n = ToFrames(b.duration);
    Envelope env(n, b.attack, b.decay, b.release);
    uint32_t state = b.seed ? b.seed * 2654435761u : 0x9E3779B9u;
    float low = 0.f;
    float high = 0.f;
    const float gain = b.gain;
    const float hp = b.highpass > 0.f ? OnePole(b.highpass) : 0.f;
    const float glide = b.lowpassEnd > 0.f && n > 0
                            ? std::pow(b.lowpassEnd / b.lowpass, 1.f / static_cast<float>(n))
                            : 1.f;
    float lp = OnePole(b.lowpass);
    ForEachStretch(_samples, _wrap, ToFrames(b.start), n, [&](float* dst, int begin, int end) {
        // Locals, so that writes to the track cannot be taken to change the filter state.
        Envelope e = env;
        uint32_t x = state;
        float lo = low, hi = high, a = lp;
        for (int i = begin; i < end; ++i) {
            x ^= x << 13;
            x ^= x >> 17;
            x ^= x << 5;
            const float white = static_cast<float>(x) * (2.f / 4294967296.f) - 1.f;
            lo += a * (white - lo);
            float v = lo;
            if (hp > 0.f) {
                hi += hp * (v - hi);
                v -= hi;
            }
            dst[i - begin] += gain * e.Next(i) * v;
            if (glide != 1.f && (i & 31) == 0)
                a = OnePole(b.lowpass * std::pow(glide, static_cast<float>(i)));
        }
        env = e;
        state = x;
        low = lo;
        high = hi;
        lp = a;
    });
}

void Track::Echo(float seconds, float gain) {
    const std::vector<float> dry = _samples;
    ForEachStretch(_samples, _wrap, ToFrames(seconds), static_cast<int>(dry.size()),
                   [&](float* dst, int begin, int end) {
                       for (int i = begin; i < end; ++i)
                           dst[i - begin] += gain * dry[static_cast<size_t>(i)];
                   });
}

void Track::Add(const std::vector<float>& sound, float start) {
    ForEachStretch(_samples, _wrap, ToFrames(start), static_cast<int>(sound.size()),
                   [&](float* dst, int begin, int end) {
                       const float* src = sound.data();
                       for (int i = begin; i < end; ++i) dst[i - begin] += src[i];
                   });
}

template <class T>
const std::vector<float>& SoundCache::Find(std::deque<Entry<T>>& entries, T key) {
    key.start = 0.f;
    for (const Entry<T>& e : entries)
        if (e.key == key) return e.samples;
    Track t(key.duration);
    t.Add(key);
    entries.push_back(Entry<T>{key, t.Take()});
    return entries.back().samples;
}

const std::vector<float>& SoundCache::Get(const Tone& tone) { return Find(_tones, tone); }
const std::vector<float>& SoundCache::Get(const NoiseBurst& noise) { return Find(_noises, noise); }

void Track::Normalize(float peak) {
    float max = 0.f;
    for (float s : _samples) max = std::max(max, std::fabs(s));
    if (max <= 0.f) return;
    const float scale = peak / max;
    for (float& s : _samples) s *= scale;
}

}  // namespace content::synth
