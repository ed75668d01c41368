#pragma once
#include <vector>

// The two run musics: short cheerful chiptune loops (lead, bass, arpeggio or chords, drums),
// rendered so that the end runs seamlessly into the start. Mono samples at 44100 Hz.
namespace content::sounds {

std::vector<float> Background();   // C major, 150 beats per minute, 12.8 s
std::vector<float> Background2();  // G major, about 132 beats per minute, 14.5 s

}  // namespace content::sounds
