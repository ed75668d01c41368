#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "app/BaseController.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {
class AudioClip;
class AudioSource;
}  // namespace engine

// Music, sound effects and the vibration hooks, all through the one audio source on this object.
// Effects are gated by the player's sound setting and music by the music setting, read at each
// request. A click waits out a short window and is dropped if another effect starts in it.
class AudioController : public BaseController {
  public:
    // Clip cache by resource path; a path with no clip behind it is not cached and is tried again.
    std::map<std::string, const engine::AudioClip*, std::less<>> AudioClips;
    // Looping effects that are to keep playing.
    std::vector<std::string> SoundEffectLoop;
    bool isPlaying = false;
    // The click window, seconds.
    float timeWaitClickButton = 0.07f;
    // True from the start of a non-click effect until the click window after the latest one.
    bool haveOtherSoundPlay = false;

    // The source on this object, looked up on first use; null when the object has none.
    engine::AudioSource* AudioSource();

    void PlayOneShot(std::string_view audioName);
    void PlayLoop(std::string_view audioName);
    // Fades the source (music and effects) out over 0.5 s, then stops it and restores the volume.
    void StopBackgroundMusic(std::string_view audioName);
    bool CheckClipExist(std::string_view audioName);
    // The music switch turned off: the music stops at once; effects already playing finish.
    void StopMusic();

    void StopLoopSoundEffect(std::string_view audioName);
    void StopAllLoopSoundEffect();
    // Plays the clip again and again while its name is in SoundEffectLoop.
    engine::Routine _PlayLoopSoundEffect(std::string audioName);

    // There is no vibration motor on the desktop: the requests are only counted.
    void PlayVibrate();
    void PlayDeadVibrate();
    int VibrateRequests() const { return _vibrateRequests; }
    int DeadVibrateRequests() const { return _deadVibrateRequests; }

    // Started by PlayOneShot only.
    engine::Routine PlayButtonClick();
    engine::Routine AfterOtherSoundPlay();

    // True while a StopBackgroundMusic fade runs.
    bool IsFading() const { return _tween.running; }

    void Update() override;

  private:
    // The music fade: a linear level from 100 to 0 over its duration, advanced once per frame
    // from the frame after it starts.
    struct VolumeFade {
        bool running = false;
        float elapsed = 0.f;
        uint64_t startFrame = 0;
        std::string audioName;  // removed from SoundEffectLoop when the fade completes
        void Kill() { running = false; }
    };
    static constexpr float FADE_DURATION = 0.5f;

    // What PlayOneShot waits for: the same waits as its two timed routines, kept as a plain
    // countdown so that a sound costs no allocation.
    enum class EffectWait : uint8_t { None, OtherSound, Click };
    void StartEffectWait(EffectWait wait);
    void LateUpdate() override;

    void PlayCached(std::string_view audioName);
    void CompleteFade();

    engine::Ref<engine::AudioSource> _audioSource;
    VolumeFade _tween;
    EffectWait _effectWait = EffectWait::None;
    double _effectWaitUntil = 0.0;  // game time
    int _vibrateRequests = 0;
    int _deadVibrateRequests = 0;
};
