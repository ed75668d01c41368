#include "content/sounds/SoundEffects.h"

#include "content/sounds/Synth.h"

namespace content::sounds {

using synth::NoiseBurst;
using synth::NoteHz;
using synth::Tone;
using synth::Track;
using synth::Wave;

std::vector<float> ButtonClick() {
    Track t(0.06f);
    t.Add(Tone{.wave = Wave::Sine,
               .duration = 0.045f,
               .freq = 1600.f,
               .freqEnd = 900.f,
               .gain = 0.6f,
               .attack = 0.001f,
               .decay = 60.f});
    t.Add(Tone{.wave = Wave::Triangle,
               .duration = 0.012f,
               .freq = 3200.f,
               .gain = 0.15f,
               .attack = 0.0005f,
               .decay = 200.f,
               .release = 0.004f});
    t.Normalize(0.5f);
    return t.Take();
}

std::vector<float> BallBreak() {
    Track t(0.3f);
    t.Add(Tone{.wave = Wave::Sine,
               .duration = 0.16f,
               .freq = 700.f,
               .freqEnd = 180.f,
               .gain = 0.8f,
               .attack = 0.001f,
               .decay = 18.f});
    t.Add(Tone{.wave = Wave::Triangle,
               .duration = 0.06f,
               .freq = 1400.f,
               .freqEnd = 500.f,
               .gain = 0.25f,
               .attack = 0.001f,
               .decay = 40.f});
    t.Add(NoiseBurst{.duration = 0.12f,
                     .gain = 0.5f,
                     .decay = 30.f,
                     .lowpass = 5000.f,
                     .lowpassEnd = 1200.f,
                     .highpass = 300.f,
                     .seed = 11});
    t.Add(Tone{.wave = Wave::Sine,
               .start = 0.03f,
               .duration = 0.22f,
               .freq = NoteHz(96),
               .gain = 0.12f,
               .decay = 14.f,
               .release = 0.04f});
    t.Normalize(0.75f);
    return t.Take();
}

std::vector<float> BallHit() {
    Track t(0.08f);
    t.Add(Tone{.wave = Wave::Triangle,
               .duration = 0.07f,
               .freq = 520.f,
               .freqEnd = 300.f,
               .gain = 0.7f,
               .attack = 0.001f,
               .decay = 45.f});
    t.Add(NoiseBurst{.duration = 0.02f,
                     .gain = 0.3f,
                     .decay = 150.f,
                     .lowpass = 6000.f,
                     .highpass = 1500.f,
                     .seed = 23});
    t.Normalize(0.45f);
    return t.Take();
}

std::vector<float> Monster() {
    Track t(1.1f);
    const float attack = 0.08f, decay = 1.5f, release = 0.25f;
    t.Add(Tone{.wave = Wave::Saw,
               .duration = 1.1f,
               .freq = 95.f,
               .freqEnd = 70.f,
               .gain = 0.45f,
               .attack = attack,
               .decay = decay,
               .release = release,
               .vibratoHz = 7.f,
               .vibratoDepth = 0.06f});
    t.Add(Tone{.wave = Wave::Saw,
               .duration = 1.1f,
               .freq = 142.f,
               .freqEnd = 100.f,
               .gain = 0.28f,
               .attack = attack,
               .decay = decay,
               .release = release,
               .vibratoHz = 6.3f,
               .vibratoDepth = 0.05f});
    t.Add(Tone{.wave = Wave::Square,
               .duration = 1.f,
               .freq = 47.f,
               .gain = 0.25f,
               .attack = 0.1f,
               .decay = decay,
               .release = release});
    t.Add(NoiseBurst{.duration = 1.05f,
                     .gain = 0.6f,
                     .attack = 0.05f,
                     .decay = 2.f,
                     .release = 0.25f,
                     .lowpass = 900.f,
                     .lowpassEnd = 400.f,
                     .seed = 31});
    t.Normalize(0.8f);
    return t.Take();
}

std::vector<float> GunFire() {
    Track t(0.18f);
    t.Add(NoiseBurst{.duration = 0.16f,
                     .gain = 0.8f,
                     .decay = 25.f,
                     .lowpass = 9000.f,
                     .lowpassEnd = 1500.f,
                     .seed = 41});
    t.Add(Tone{.wave = Wave::Square,
               .duration = 0.1f,
               .freq = 300.f,
               .freqEnd = 80.f,
               .gain = 0.3f,
               .attack = 0.001f,
               .decay = 30.f});
    t.Normalize(0.6f);
    return t.Take();
}

std::vector<float> Reward() {
    Track t(1.15f);
    const int run[] = {72, 76, 79, 84};
    for (int i = 0; i < 4; ++i) {
        const float at = 0.09f * static_cast<float>(i);
        t.Add(Tone{.wave = Wave::Square,
                   .start = at,
                   .duration = 0.18f,
                   .freq = NoteHz(run[i]),
                   .gain = 0.22f,
                   .decay = 6.f,
                   .release = 0.03f,
                   .duty = 0.25f});
        t.Add(Tone{.wave = Wave::Triangle,
                   .start = at,
                   .duration = 0.18f,
                   .freq = NoteHz(run[i] - 12),
                   .gain = 0.25f,
                   .decay = 6.f,
                   .release = 0.03f});
    }
    const int chord[] = {84, 88, 91};
    for (int n : chord)
        t.Add(Tone{.wave = Wave::Triangle,
                   .start = 0.36f,
                   .duration = 0.75f,
                   .freq = NoteHz(n),
                   .gain = 0.25f,
                   .attack = 0.01f,
                   .decay = 3.5f,
                   .release = 0.15f,
                   .vibratoHz = 5.5f,
                   .vibratoDepth = 0.006f});
    const int sparkle[] = {96, 100, 103, 108};
    for (int i = 0; i < 4; ++i)
        t.Add(Tone{.wave = Wave::Sine,
                   .start = 0.42f + 0.07f * static_cast<float>(i),
                   .duration = 0.25f,
                   .freq = NoteHz(sparkle[i]),
                   .gain = 0.1f,
                   .decay = 12.f,
                   .release = 0.05f});
    t.Normalize(0.7f);
    return t.Take();
}

std::vector<float> BossDie() {
    Track t(1.7f);
    t.Add(Tone{.wave = Wave::Square,
               .duration = 1.2f,
               .freq = 600.f,
               .freqEnd = 60.f,
               .gain = 0.25f,
               .attack = 0.01f,
               .decay = 1.2f,
               .release = 0.2f,
               .duty = 0.3f,
               .vibratoHz = 9.f,
               .vibratoDepth = 0.04f});
    t.Add(Tone{.wave = Wave::Sine,
               .duration = 0.5f,
               .freq = 110.f,
               .freqEnd = 35.f,
               .gain = 0.8f,
               .attack = 0.001f,
               .decay = 6.f});
    t.Add(NoiseBurst{.duration = 1.5f,
                     .gain = 0.8f,
                     .decay = 2.5f,
                     .release = 0.3f,
                     .lowpass = 3000.f,
                     .lowpassEnd = 200.f,
                     .seed = 51});
    t.Add(NoiseBurst{.start = 0.35f,
                     .duration = 0.9f,
                     .gain = 0.5f,
                     .decay = 4.f,
                     .release = 0.3f,
                     .lowpass = 2000.f,
                     .lowpassEnd = 200.f,
                     .seed = 52});
    t.Add(Tone{.wave = Wave::Sine,
               .start = 0.35f,
               .duration = 0.4f,
               .freq = 90.f,
               .freqEnd = 35.f,
               .gain = 0.5f,
               .attack = 0.001f,
               .decay = 7.f});
    t.Normalize(0.85f);
    return t.Take();
}

std::vector<float> Bomb() {
    Track t(0.7f);
    t.Add(Tone{.wave = Wave::Sine,
               .duration = 0.45f,
               .freq = 130.f,
               .freqEnd = 38.f,
               .gain = 1.f,
               .attack = 0.001f,
               .decay = 7.f});
    t.Add(NoiseBurst{.duration = 0.68f,
                     .gain = 0.8f,
                     .decay = 5.5f,
                     .release = 0.1f,
                     .lowpass = 4000.f,
                     .lowpassEnd = 250.f,
                     .seed = 61});
    t.Add(
        NoiseBurst{.duration = 0.1f, .gain = 0.3f, .decay = 40.f, .highpass = 2000.f, .seed = 62});
    t.Normalize(0.85f);
    return t.Take();
}

std::vector<float> Rocket() {
    Track t(0.55f);
    t.Add(Tone{.wave = Wave::Sine,
               .duration = 0.3f,
               .freq = 200.f,
               .freqEnd = 55.f,
               .gain = 0.8f,
               .attack = 0.001f,
               .decay = 9.f});
    t.Add(NoiseBurst{.duration = 0.53f,
                     .gain = 0.8f,
                     .decay = 7.f,
                     .release = 0.08f,
                     .lowpass = 7000.f,
                     .lowpassEnd = 500.f,
                     .seed = 71});
    t.Add(
        NoiseBurst{.duration = 0.05f, .gain = 0.4f, .decay = 60.f, .highpass = 3000.f, .seed = 72});
    t.Normalize(0.8f);
    return t.Take();
}

namespace {
// A struck bell: the note plus its bright inharmonic partial, which dies away faster.
void Bell(Track& t, float at, int note, float length, float gain) {
    t.Add(Tone{.wave = Wave::Sine,
               .start = at,
               .duration = length,
               .freq = NoteHz(note),
               .gain = gain,
               .attack = 0.002f,
               .decay = 9.f,
               .release = 0.04f});
    t.Add(Tone{.wave = Wave::Sine,
               .start = at,
               .duration = length * 0.6f,
               .freq = NoteHz(note) * 2.76f,
               .gain = gain * 0.3f,
               .attack = 0.002f,
               .decay = 25.f,
               .release = 0.03f});
}
}  // namespace

std::vector<float> CoinFly() {
    Track t(0.42f);
    Bell(t, 0.f, 88, 0.25f, 0.5f);
    Bell(t, 0.06f, 95, 0.34f, 0.5f);
    t.Add(NoiseBurst{.duration = 0.25f,
                     .gain = 0.08f,
                     .attack = 0.1f,
                     .decay = 6.f,
                     .release = 0.1f,
                     .lowpass = 9000.f,
                     .highpass = 3000.f,
                     .seed = 81});
    t.Normalize(0.55f);
    return t.Take();
}

std::vector<float> Success() {
    Track t(0.95f);
    const int run[] = {79, 83, 86, 91};
    for (int i = 0; i < 4; ++i) {
        const float at = 0.07f * static_cast<float>(i);
        t.Add(Tone{.wave = Wave::Triangle,
                   .start = at,
                   .duration = 0.2f,
                   .freq = NoteHz(run[i]),
                   .gain = 0.3f,
                   .decay = 6.f,
                   .release = 0.03f});
        t.Add(Tone{.wave = Wave::Square,
                   .start = at,
                   .duration = 0.15f,
                   .freq = NoteHz(run[i]),
                   .gain = 0.08f,
                   .decay = 10.f,
                   .release = 0.03f,
                   .duty = 0.125f});
    }
    for (int n : {91, 95})
        t.Add(Tone{.wave = Wave::Triangle,
                   .start = 0.28f,
                   .duration = 0.65f,
                   .freq = NoteHz(n),
                   .gain = 0.25f,
                   .attack = 0.01f,
                   .decay = 3.5f,
                   .release = 0.15f,
                   .vibratoHz = 6.f,
                   .vibratoDepth = 0.007f});
    Bell(t, 0.3f, 103, 0.4f, 0.12f);
    t.Normalize(0.7f);
    return t.Take();
}

std::vector<float> LevelUp() {
    Track t(0.65f);
    const int run[] = {72, 76, 79, 84, 88};
    for (int i = 0; i < 5; ++i) {
        const bool last = i == 4;
        t.Add(Tone{.wave = Wave::Square,
                   .start = 0.06f * static_cast<float>(i),
                   .duration = last ? 0.35f : 0.12f,
                   .freq = NoteHz(run[i]),
                   .gain = 0.25f,
                   .decay = last ? 5.f : 8.f,
                   .release = last ? 0.1f : 0.02f,
                   .duty = 0.25f,
                   .vibratoHz = last ? 7.f : 0.f,
                   .vibratoDepth = last ? 0.008f : 0.f});
    }
    t.Add(Tone{.wave = Wave::Sine,
               .duration = 0.3f,
               .freq = 400.f,
               .freqEnd = 1600.f,
               .gain = 0.15f,
               .attack = 0.02f,
               .decay = 4.f,
               .release = 0.05f});
    t.Normalize(0.65f);
    return t.Take();
}

std::vector<float> CoinCollect() {
    Track t(0.3f);
    t.Add(Tone{.wave = Wave::Square,
               .duration = 0.07f,
               .freq = NoteHz(83),
               .gain = 0.3f,
               .decay = 5.f,
               .release = 0.005f,
               .duty = 0.25f});
    t.Add(Tone{.wave = Wave::Square,
               .start = 0.07f,
               .duration = 0.23f,
               .freq = NoteHz(88),
               .gain = 0.3f,
               .attack = 0.001f,
               .decay = 9.f,
               .release = 0.04f,
               .duty = 0.25f});
    t.Add(Tone{.wave = Wave::Sine,
               .start = 0.07f,
               .duration = 0.23f,
               .freq = NoteHz(100),
               .gain = 0.12f,
               .decay = 14.f,
               .release = 0.04f});
    t.Normalize(0.5f);
    return t.Take();
}

std::vector<float> Appear() {
    Track t(0.35f);
    t.Add(Tone{.wave = Wave::Sine,
               .duration = 0.27f,
               .freq = 300.f,
               .freqEnd = 1000.f,
               .gain = 0.4f,
               .attack = 0.03f,
               .decay = 6.f,
               .release = 0.06f});
    t.Add(Tone{.wave = Wave::Triangle,
               .duration = 0.25f,
               .freq = 600.f,
               .freqEnd = 2000.f,
               .gain = 0.12f,
               .attack = 0.03f,
               .decay = 8.f,
               .release = 0.06f});
    t.Add(NoiseBurst{.duration = 0.32f,
                     .gain = 0.25f,
                     .attack = 0.15f,
                     .decay = 3.f,
                     .release = 0.1f,
                     .lowpass = 1500.f,
                     .lowpassEnd = 8000.f,
                     .highpass = 500.f,
                     .seed = 91});
    t.Normalize(0.5f);
    return t.Take();
}

}  // namespace content::sounds
