#pragma once
#include <string>

namespace engine {

class AudioClip;

// Writes `clip` as a 16-bit PCM WAV file, so that generated sounds can be listened to.
// False (and a warning in the log) when the file cannot be written.
bool WriteWav(const std::string& path, const AudioClip& clip);

}  // namespace engine
