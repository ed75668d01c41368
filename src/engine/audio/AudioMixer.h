#pragma once
#include <array>
#include <cstdint>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/MasterLimiter.h"

namespace engine {

class AudioClip;

// Sums a fixed set of voices into interleaved stereo float frames at 44100 Hz.
// The control calls run on the main thread under the device's lock; Mix runs on the device's
// thread (or the main thread for a device without one). Nothing allocates after construction.
class AudioMixer {
  public:
    static constexpr int kMaxVoices = 32;
    static constexpr int kOutputChannels = 2;
    // Volume changes glide over this many frames so that fades and steps do not click.
    static constexpr int kRampFrames = 64;
    // A stopped or displaced voice fades out over this many frames (5 ms) instead of stopping dead.
    static constexpr int kReleaseFrames = 220;

    explicit AudioMixer(AudioDevice* device = nullptr);
    ~AudioMixer();
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;
    void SetDevice(AudioDevice* device) { _device = device; }

    // Main thread. Starts `clip` at `startSeconds`; 0 when the clip is absent or empty. When every
    // voice is busy the oldest one-shot (or else the oldest voice) gives way, fading out.
    VoiceId Play(const AudioClip* clip, float volume, bool loop, float startSeconds = 0.f);
    // The voice is over at once for every question asked about it; its sound fades out.
    void Stop(VoiceId voice);
    void StopAll();
    void SetVolume(VoiceId voice, float volume);
    void SetLoop(VoiceId voice, bool loop);
    void SetPaused(VoiceId voice, bool paused);
    // Not finished yet (paused voices included).
    bool IsActive(VoiceId voice) const;
    // Not finished and not paused.
    bool IsPlaying(VoiceId voice) const;
    // Seconds into the voice's clip; 0 for a finished voice.
    float Time(VoiceId voice) const;
    int ActiveVoiceCount() const;

    void SetMasterVolume(float volume);
    float masterVolume() const { return _master; }
    // Silences and freezes every voice (the application is in the background).
    void PauseAll(bool paused);
    bool allPaused() const { return _allPaused; }

    // Silences every voice of every mixer that plays `clip`; a clip calls it as it goes, so that
    // the mixing thread never reads a freed clip. Main thread.
    static void StopClipEverywhere(const AudioClip* clip);

    // Mixing thread. Writes `frames` stereo frames to `out` (through the limiter, so below full
    // scale) and advances the voices; with `out` null it only advances them.
    void Mix(float* out, int frames);
    // Frames the limiter turned down since the start. Main thread.
    uint64_t LimitedFrames() const;
    // Voices fading out after a stop. Main thread.
    int FadingVoiceCount() const;

  private:
    struct Voice {
        const AudioClip* clip = nullptr;
        int position = 0;    // next frame of the clip
        float volume = 1.f;  // asked for
        float gain = 0.f;    // applied (volume * master, gliding)
        uint32_t generation = 0;
        uint64_t order = 0;  // start order, for stealing
        bool active = false;
        bool loop = false;
        bool paused = false;
    };
    // The last frames of a voice that was cut: the same clip read on while the gain falls to 0.
    struct Tail {
        const AudioClip* clip = nullptr;
        int position = 0;
        float gain = 0.f;
        float step = 0.f;  // gain lost per frame
        int framesLeft = 0;
        bool loop = false;
    };
    class Guard;

    Voice* Find(VoiceId id);
    const Voice* Find(VoiceId id) const;
    static VoiceId IdOf(int slot, uint32_t generation) {
        return (generation << 8) | static_cast<uint32_t>(slot + 1);
    }
    void Note(AudioEvent::Kind kind, VoiceId voice, const AudioClip* clip, float volume = 0.f,
              bool loop = false);
    void MixVoice(Voice& v, float* out, int frames, float target);
    static void MixTail(Tail& t, float* out, int frames);
    // Ends `v` now and hands its sound to a tail. Under the lock.
    void Release(Voice& v);

    AudioDevice* _device;
    std::array<Voice, kMaxVoices> _voices{};
    std::array<Tail, kMaxVoices> _tails{};
    MasterLimiter _limiter;
    uint64_t _nextOrder = 1;
    float _master = 1.f;
    bool _allPaused = false;
};

}  // namespace engine
