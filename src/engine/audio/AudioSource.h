#pragma once
#include <array>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Behaviour.h"

namespace engine {

class AudioClip;
class AudioMixer;

// Plays clips on the world's mixer: one main clip (Play, looping or not) plus any number of
// one-shots laid over it. The source's volume, mute, pause and stop apply to all of them.
// Deactivating or destroying the source stops its sound.
class AudioSource : public Behaviour {
  public:
    // One-shots followed at once: as many as the mixer has voices, so every one is followed.
    static constexpr int kMaxOneShots = AudioMixer::kMaxVoices;

    const AudioClip* clip() const { return _clip; }
    // A different clip stops the main clip.
    void SetClip(const AudioClip* clip);
    float volume() const { return _volume; }
    void SetVolume(float volume);  // clamped to [0, 1]
    bool loop() const { return _loop; }
    void SetLoop(bool loop);
    bool mute() const { return _mute; }
    void SetMute(bool mute);

    // Starts the clip from the beginning (restarting it if it was playing).
    void Play();
    // Plays `clip` once over whatever is playing, at volume * volumeScale.
    void PlayOneShot(const AudioClip* clip, float volumeScale = 1.f);
    // Stops the main clip and every one-shot.
    void Stop();
    void Pause();
    void UnPause();

    // True while the main clip or a one-shot sounds (not while paused).
    bool isPlaying() const;
    // Seconds into the main clip.
    float time() const;

    void OnDisable() override { Stop(); }
    void OnDestroy() override { Stop(); }

  private:
    AudioMixer& Mixer();
    float EffectiveVolume() const { return _mute ? 0.f : _volume; }
    void ApplyVolume();

    const AudioClip* _clip = nullptr;
    float _volume = 1.f;
    bool _loop = false;
    bool _mute = false;
    bool _paused = false;
    AudioMixer* _mixer = nullptr;
    VoiceId _main = 0;
    std::array<VoiceId, kMaxOneShots> _oneShots{};
    std::array<float, kMaxOneShots> _oneShotScales{};
};

}  // namespace engine
