#pragma once
#include <cstdint>

namespace engine {

class AudioMixer;

// The process's one SDL audio output. Starting SDL's audio can take a tenth of a second (the
// ALSA driver's device watch is stopped with a wait when no device opens), so on the desktop it
// is opened on a thread of its own, started as soon as SDL's video is up, and the first frames
// never wait for it; sounds asked for meanwhile start when the output does. The page opens it
// at once (no threads there). The mixer is pulled under a lock of our own, which the main
// thread takes around every change, so attaching a mixer never races the opening.
class SdlAudioOutput {
  public:
    enum class State { Closed, Opening, Open, Failed };

    // Begins opening (after SDL_INIT_VIDEO: both start SDL's events); nothing unless closed (a
    // failed output stays failed until Close).
    static void StartOpening();
    // The mixer the output pulls from, or null to stop.
    static void Attach(AudioMixer* mixer);
    static State state();
    // Excludes the mixing callback.
    static void Lock();
    static void Unlock();
    // Kept while opening and applied once open.
    static void SetPaused(bool paused);
    // Waits for the opening (a few milliseconds at most: the slow part of a failed start is
    // left out), closes the device and SDL's audio. After a failed start SDL's audio is left
    // initialised, unused, to the process's end.
    static void Close();
};

}  // namespace engine
