#pragma once
#include <cstdint>

namespace engine {

class AudioClip;
class AudioMixer;

// A voice of the mixer; 0 is no voice. Ids are not reused while the voice could still be asked
// about.
using VoiceId = uint32_t;

// One request the mixer was given on the main thread.
struct AudioEvent {
    enum class Kind : uint8_t {
        Play,
        Stop,
        StopAll,
        Volume,
        Loop,
        Pause,
        Resume,
        MasterVolume,
        PauseAll,
        ResumeAll
    };
    Kind kind = Kind::Play;
    VoiceId voice = 0;
    const AudioClip* clip = nullptr;  // the voice's clip (Play, Stop, Volume, Loop, Pause, Resume)
    float volume = 0.f;               // Play, Volume, MasterVolume
    bool loop = false;                // Play, Loop
};

// Where the mixed sound goes. The device pulls the mixer's output (from its own thread for a real
// device) and provides the lock the mixer takes on the main thread around every change.
class AudioDevice {
  public:
    virtual ~AudioDevice() = default;

    // Starts pulling `mixer`. False when no output could be opened.
    virtual bool Open(AudioMixer& mixer) = 0;
    virtual void Close() = 0;
    // Excludes the mixing thread while the main thread changes voices.
    virtual void Lock() {}
    virtual void Unlock() {}
    // Stops or restarts the output as a whole (the application went to the background or came
    // back).
    virtual void SetPaused(bool /*paused*/) {}
    // Once per frame on the main thread with the real seconds elapsed; devices without a thread of
    // their own advance the mixer here.
    virtual void Pump(float /*seconds*/) {}
    // Every request given to the mixer, after it was applied.
    virtual void Record(const AudioEvent& /*event*/) {}
    virtual const char* Name() const = 0;
};

}  // namespace engine
