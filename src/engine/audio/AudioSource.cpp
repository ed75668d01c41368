#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {

AudioMixer& AudioSource::Mixer() {
    if (!mixer_) mixer_ = &gameObject()->world().System<AudioSystem>().mixer();
    return *mixer_;
}

void AudioSource::SetClip(const AudioClip* clip) {
    if (clip == clip_) return;
    clip_ = clip;
    if (main_) {
        Mixer().Stop(main_);
        main_ = 0;
    }
}

void AudioSource::SetVolume(float volume) {
    volume = std::clamp(volume, 0.f, 1.f);
    if (volume == volume_) return;
    volume_ = volume;
    ApplyVolume();
}

void AudioSource::SetMute(bool mute) {
    if (mute == mute_) return;
    mute_ = mute;
    ApplyVolume();
}

void AudioSource::SetLoop(bool loop) {
    loop_ = loop;
    if (main_) Mixer().SetLoop(main_, loop);
}

void AudioSource::ApplyVolume() {
    if (!mixer_) return;  // nothing started yet
    const float v = EffectiveVolume();
    if (main_) mixer_->SetVolume(main_, v);
    for (int i = 0; i < kMaxOneShots; ++i)
        if (oneShots_[static_cast<size_t>(i)])
            mixer_->SetVolume(oneShots_[static_cast<size_t>(i)],
                              v * oneShotScales_[static_cast<size_t>(i)]);
}

void AudioSource::Play() {
    AudioMixer& m = Mixer();
    if (main_) m.Stop(main_);
    main_ = m.Play(clip_, EffectiveVolume(), loop_);
    if (paused_) {
        // Play restarts a paused source: the one-shots it held go on too.
        paused_ = false;
        for (VoiceId id : oneShots_)
            if (id) m.SetPaused(id, false);
    }
}

void AudioSource::PlayOneShot(const AudioClip* clip, float volumeScale) {
    if (!clip) return;
    AudioMixer& m = Mixer();
    volumeScale = std::max(0.f, volumeScale);
    const VoiceId id = m.Play(clip, EffectiveVolume() * volumeScale, false);
    if (!id) return;
    // The mixer never has more voices than there are slots, and the new one is among them: a slot
    // whose voice is over (perhaps the one just displaced) is always found.
    for (int i = 0; i < kMaxOneShots; ++i) {
        VoiceId& slot = oneShots_[static_cast<size_t>(i)];
        if (slot && m.IsActive(slot)) continue;
        slot = id;
        oneShotScales_[static_cast<size_t>(i)] = volumeScale;
        return;
    }
}

void AudioSource::Stop() {
    paused_ = false;
    if (!mixer_) return;
    if (main_) mixer_->Stop(main_);
    main_ = 0;
    for (VoiceId& id : oneShots_) {
        if (id) mixer_->Stop(id);
        id = 0;
    }
}

void AudioSource::Pause() {
    if (!mixer_ || paused_) return;
    paused_ = true;
    if (main_) mixer_->SetPaused(main_, true);
    for (VoiceId id : oneShots_)
        if (id) mixer_->SetPaused(id, true);
}

void AudioSource::UnPause() {
    if (!mixer_ || !paused_) return;
    paused_ = false;
    if (main_) mixer_->SetPaused(main_, false);
    for (VoiceId id : oneShots_)
        if (id) mixer_->SetPaused(id, false);
}

bool AudioSource::isPlaying() const {
    if (!mixer_ || paused_) return false;
    if (main_ && mixer_->IsPlaying(main_)) return true;
    for (VoiceId id : oneShots_)
        if (id && mixer_->IsPlaying(id)) return true;
    return false;
}

float AudioSource::time() const { return mixer_ && main_ ? mixer_->Time(main_) : 0.f; }

}  // namespace engine
