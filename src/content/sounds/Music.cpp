#include "content/sounds/Music.h"

#include <array>
#include <cctype>
#include <string_view>

#include "content/sounds/Synth.h"

namespace content::sounds {
namespace {

using synth::NoiseBurst;
using synth::NoteHz;
using synth::Tone;
using synth::Track;
using synth::Wave;

constexpr int kStepsPerBar = 16;
constexpr int kBars = 8;

struct Chord {
    int root;  // MIDI note in the fourth octave
    bool minor;
};

enum class Backing { Arpeggio, OffbeatChords };

struct Song {
    int stepFrames;  // frames per sixteenth note
    std::array<Chord, kBars> chords;
    // Tokens "NOTE:steps" ("E5:2", "F#5:4") or "r:steps"; the steps add up to 16 per bar.
    std::string_view melody;
    // One character per sixteenth of a bar, 'x' for a hit, '.' for none; the last bar gets `fill`.
    std::string_view kick, snare, hat, fill;
    Backing backing;
    float melodyDuty;
};

// "C5" -> 72, "F#4" -> 66, "Bb3" -> 58.
int ParseNote(std::string_view s) {
    static constexpr int kSemitone[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    int n = kSemitone[std::toupper(static_cast<unsigned char>(s[0])) - 'A'];
    size_t i = 1;
    if (i < s.size() && s[i] == '#')
        ++n, ++i;
    else if (i < s.size() && s[i] == 'b')
        --n, ++i;
    const int octave = s[i] - '0';
    return 12 * (octave + 1) + n;
}

class Renderer {
  public:
    explicit Renderer(const Song& song)
        : _song(song),
          _track(song.stepFrames * kStepsPerBar * kBars, true),
          _step(static_cast<float>(song.stepFrames) / static_cast<float>(synth::kRate)) {}

    std::vector<float> Render() {
        Melody();
        Bass();
        if (_song.backing == Backing::Arpeggio)
            Arpeggio();
        else
            OffbeatChords();
        // A soft echo widens the mix; the wrap folds its tail onto the start of the loop.
        _track.Echo(_step * 3.f, 0.22f);
        Drums();
        _track.Normalize(0.5f);
        return _track.Take();
    }

  private:
    // Every note and hit repeats, so each distinct one is synthesised once and then copied.
    template <class Sound>
    void Lay(const Sound& sound) {
        _track.Add(_cache.Get(sound), sound.start);
    }
    float At(int step) const { return _step * static_cast<float>(step); }

    void Melody() {
        int step = 0;
        std::string_view rest = _song.melody;
        while (!rest.empty()) {
            const size_t space = rest.find(' ');
            std::string_view token = rest.substr(0, space);
            rest = space == std::string_view::npos ? std::string_view{} : rest.substr(space + 1);
            if (token.empty()) continue;
            const size_t colon = token.find(':');
            int length = 0;
            for (char ch : token.substr(colon + 1)) length = length * 10 + (ch - '0');
            if (token[0] != 'r') {
                const float hz = NoteHz(ParseNote(token.substr(0, colon)));
                const float duration = At(length) * 0.92f;
                Lay(Tone{.wave = Wave::Square,
                         .start = At(step),
                         .duration = duration,
                         .freq = hz,
                         .gain = 0.17f,
                         .attack = 0.004f,
                         .decay = 2.5f,
                         .release = 0.03f,
                         .duty = _song.melodyDuty,
                         .vibratoHz = 5.5f,
                         .vibratoDepth = length >= 4 ? 0.005f : 0.f});
                // A quiet sine an octave down rounds the square lead.
                Lay(Tone{.wave = Wave::Sine,
                         .start = At(step),
                         .duration = duration,
                         .freq = hz * 0.5f,
                         .gain = 0.1f,
                         .attack = 0.004f,
                         .decay = 2.5f,
                         .release = 0.03f});
            }
            step += length;
        }
    }

    void Bass() {
        for (int bar = 0; bar < kBars; ++bar) {
            const int root = _song.chords[static_cast<size_t>(bar)].root - 24;
            for (int eighth = 0; eighth < 8; ++eighth) {
                const int note = root + ((eighth & 1) ? 12 : 0);
                Lay(Tone{.wave = Wave::Triangle,
                         .start = At(bar * kStepsPerBar + eighth * 2),
                         .duration = At(2) * 0.9f,
                         .freq = NoteHz(note),
                         .gain = 0.38f,
                         .attack = 0.003f,
                         .decay = 3.f,
                         .release = 0.02f});
            }
        }
    }

    static std::array<int, 4> ChordTones(const Chord& c) { return {0, c.minor ? 3 : 4, 7, 12}; }

    void Arpeggio() {
        for (int bar = 0; bar < kBars; ++bar) {
            const Chord& c = _song.chords[static_cast<size_t>(bar)];
            const auto tones = ChordTones(c);
            for (int s = 0; s < kStepsPerBar; ++s) {
                const int note = c.root + tones[static_cast<size_t>(s % 4)];
                Lay(Tone{.wave = Wave::Square,
                         .start = At(bar * kStepsPerBar + s),
                         .duration = At(1) * 0.85f,
                         .freq = NoteHz(note),
                         .gain = 0.05f,
                         .attack = 0.002f,
                         .decay = 12.f,
                         .release = 0.01f,
                         .duty = 0.125f});
            }
        }
    }

    void OffbeatChords() {
        for (int bar = 0; bar < kBars; ++bar) {
            const Chord& c = _song.chords[static_cast<size_t>(bar)];
            const auto tones = ChordTones(c);
            for (int s = 2; s < kStepsPerBar; s += 4)
                for (int k = 0; k < 3; ++k)
                    Lay(Tone{.wave = Wave::Square,
                             .start = At(bar * kStepsPerBar + s),
                             .duration = At(1) * 1.4f,
                             .freq = NoteHz(c.root + tones[static_cast<size_t>(k)]),
                             .gain = 0.045f,
                             .attack = 0.002f,
                             .decay = 9.f,
                             .release = 0.015f,
                             .duty = 0.5f});
        }
    }

    void Drums() {
        for (int bar = 0; bar < kBars; ++bar) {
            const bool last = bar == kBars - 1;
            for (int s = 0; s < kStepsPerBar; ++s) {
                const float at = At(bar * kStepsPerBar + s);
                const auto hit = [s](std::string_view pattern) {
                    return pattern[static_cast<size_t>(s)] == 'x';
                };
                if (hit(_song.kick)) Kick(at);
                if (hit(last ? _song.fill : _song.snare)) Snare(at, last && s >= 12 ? 0.7f : 1.f);
                if (hit(_song.hat)) Hat(at, (s % 4) == 0 ? 1.f : 0.6f);
            }
        }
    }

    void Kick(float at) {
        Lay(Tone{.wave = Wave::Sine,
                 .start = at,
                 .duration = 0.18f,
                 .freq = 140.f,
                 .freqEnd = 45.f,
                 .gain = 0.55f,
                 .attack = 0.001f,
                 .decay = 14.f,
                 .release = 0.02f});
        Lay(NoiseBurst{.start = at,
                       .duration = 0.004f,
                       .gain = 0.15f,
                       .release = 0.002f,
                       .lowpass = 4000.f,
                       .seed = 3});
    }

    void Snare(float at, float level) {
        Lay(NoiseBurst{.start = at,
                       .duration = 0.15f,
                       .gain = 0.3f * level,
                       .decay = 22.f,
                       .release = 0.02f,
                       .lowpass = 7000.f,
                       .highpass = 900.f,
                       .seed = 100});
        Lay(Tone{.wave = Wave::Triangle,
                 .start = at,
                 .duration = 0.08f,
                 .freq = 190.f,
                 .freqEnd = 160.f,
                 .gain = 0.18f * level,
                 .attack = 0.001f,
                 .decay = 30.f});
    }

    void Hat(float at, float level) {
        Lay(NoiseBurst{.start = at,
                       .duration = 0.04f,
                       .gain = 0.1f * level,
                       .decay = 90.f,
                       .release = 0.01f,
                       .lowpass = 16000.f,
                       .highpass = 7000.f,
                       .seed = 1000});
    }

    const Song& _song;
    synth::SoundCache _cache;
    Track _track;
    float _step;
};

// I-V-vi-IV in C, a bouncing lead, an arpeggio behind it.
constexpr Song kBackground{
    .stepFrames = 4410,  // 0.1 s per sixteenth: 150 beats per minute
    .chords = {{{60, false},
                {67, false},
                {69, true},
                {65, false},
                {60, false},
                {67, false},
                {69, true},
                {65, false}}},
    .melody =
        "E5:2 G5:2 C6:4 B5:2 G5:2 E5:4 "
        "D5:2 G5:2 B5:4 A5:2 G5:2 D5:4 "
        "C5:2 E5:2 A5:4 G5:2 E5:2 C5:2 E5:2 "
        "F5:2 A5:2 C6:2 A5:2 G5:6 r:2 "
        "G5:2 E5:2 G5:2 C6:2 E6:4 D6:2 C6:2 "
        "B5:2 G5:2 D5:2 G5:2 B5:4 A5:2 B5:2 "
        "C6:3 B5:1 A5:2 E5:2 A5:2 C6:2 B5:2 A5:2 "
        "A5:2 F5:2 A5:2 C6:2 B5:2 G5:2 D5:4",
    .kick = "x.......x.......",
    .snare = "....x.......x...",
    .hat = "x.x.x.x.x.x.x.x.",
    .fill = "....x.......xxxx",
    .backing = Backing::Arpeggio,
    .melodyDuty = 0.25f,
};

// I-vi-IV-V in G, a syncopated lead over offbeat chords.
constexpr Song kBackground2{
    .stepFrames = 5000,  // about 132 beats per minute
    .chords = {{{67, false},
                {64, true},
                {60, false},
                {62, false},
                {67, false},
                {64, true},
                {60, false},
                {62, false}}},
    .melody =
        "G5:3 B5:3 D6:2 B5:2 A5:2 G5:4 "
        "E5:3 G5:3 B5:2 A5:2 G5:2 E5:4 "
        "C5:2 E5:2 G5:2 C6:2 B5:2 A5:2 G5:4 "
        "F#5:2 A5:2 D6:4 C6:2 A5:2 F#5:4 "
        "D6:2 B5:2 G5:2 B5:2 D6:2 G6:2 F#6:2 D6:2 "
        "E6:4 B5:2 G5:2 E5:4 G5:2 B5:2 "
        "C6:2 B5:2 A5:2 G5:2 E5:2 G5:2 A5:2 C6:2 "
        "B5:2 A5:2 F#5:2 A5:2 D5:4 r:4",
    .kick = "x.....x.x.......",
    .snare = "....x.......x...",
    .hat = "xxxxxxxxxxxxxxxx",
    .fill = "....x.....x.xxxx",
    .backing = Backing::OffbeatChords,
    .melodyDuty = 0.5f,
};

}  // namespace

std::vector<float> Background() { return Renderer(kBackground).Render(); }
std::vector<float> Background2() { return Renderer(kBackground2).Render(); }

}  // namespace content::sounds
