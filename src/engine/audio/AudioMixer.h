#pragma once
#include <array>
#include <cstdint>

#include "engine/audio/AudioDevice.h"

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

    explicit AudioMixer(AudioDevice* device = nullptr);
    ~AudioMixer();
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;
    void SetDevice(AudioDevice* device) { device_ = device; }

    // Main thread. Starts `clip` at `startSeconds`; 0 when the clip is absent or empty. When every
    // voice is busy the oldest one-shot (or else the oldest voice) gives way.
    VoiceId Play(const AudioClip* clip, float volume, bool loop, float startSeconds = 0.f);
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
    float masterVolume() const { return master_; }
    // Silences and freezes every voice (the application is in the background).
    void PauseAll(bool paused);
    bool allPaused() const { return allPaused_; }

    // Silences every voice of every mixer that plays `clip`; a clip calls it as it goes, so that
    // the mixing thread never reads a freed clip. Main thread.
    static void StopClipEverywhere(const AudioClip* clip);

    // Mixing thread. Writes `frames` stereo frames to `out` (clamped to [-1, 1]) and advances the
    // voices; with `out` null it only advances them.
    void Mix(float* out, int frames);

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
    class Guard;

    Voice* Find(VoiceId id);
    const Voice* Find(VoiceId id) const;
    static VoiceId IdOf(int slot, uint32_t generation) {
        return (generation << 8) | static_cast<uint32_t>(slot + 1);
    }
    void Note(AudioEvent::Kind kind, VoiceId voice, const AudioClip* clip, float volume = 0.f,
              bool loop = false);
    void MixVoice(Voice& v, float* out, int frames, float target);

    AudioDevice* device_;
    std::array<Voice, kMaxVoices> voices_{};
    uint64_t nextOrder_ = 1;
    float master_ = 1.f;
    bool allPaused_ = false;
};

}  // namespace engine
