#include "content/sounds/RefuseSound.h"

#include "content/sounds/Synth.h"

namespace content::sounds {

using synth::Tone;
using synth::Track;
using synth::Wave;

std::vector<float> Refuse() {
    // Two low, falling blips: a gentle "uh-uh", quieter than the click.
    Track t(0.26f);
    for (float start : {0.f, 0.12f}) {
        t.Add(Tone{.wave = Wave::Triangle,
                   .start = start,
                   .duration = 0.09f,
                   .freq = start == 0.f ? 330.f : 262.f,
                   .freqEnd = start == 0.f ? 300.f : 220.f,
                   .gain = 0.5f,
                   .attack = 0.004f,
                   .decay = 12.f,
                   .release = 0.02f});
    }
    t.Normalize(0.32f);
    return t.Take();
}

}  // namespace content::sounds
