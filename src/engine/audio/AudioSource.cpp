#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {

AudioMixer& AudioSource::Mixer() {
    if (!_mixer) _mixer = &gameObject()->world().System<AudioSystem>().mixer();
    return *_mixer;
}

void AudioSource::SetClip(const AudioClip* clip) {
    if (clip == _clip) return;
    _clip = clip;
    if (_main) {
        Mixer().Stop(_main);
        _main = 0;
    }
}

void AudioSource::SetVolume(float volume) {
    volume = std::clamp(volume, 0.f, 1.f);
    if (volume == _volume) return;
    _volume = volume;
    ApplyVolume();
}

void AudioSource::SetMute(bool mute) {
    if (mute == _mute) return;
    _mute = mute;
    ApplyVolume();
}

void AudioSource::SetLoop(bool loop) {
    _loop = loop;
    if (_main) Mixer().SetLoop(_main, loop);
}

void AudioSource::ApplyVolume() {
    if (!_mixer) return;  // nothing started yet
    const float v = EffectiveVolume();
    if (_main) _mixer->SetVolume(_main, v);
    for (int i = 0; i < kMaxOneShots; ++i)
        if (_oneShots[static_cast<size_t>(i)])
            _mixer->SetVolume(_oneShots[static_cast<size_t>(i)],
                              v * _oneShotScales[static_cast<size_t>(i)]);
}

void AudioSource::Play() {
    AudioMixer& m = Mixer();
    if (_main) m.Stop(_main);
    _main = m.Play(_clip, EffectiveVolume(), _loop);
    if (_paused) {
        // Play restarts a paused source: the one-shots it held go on too.
        _paused = false;
        for (VoiceId id : _oneShots)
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
        VoiceId& slot = _oneShots[static_cast<size_t>(i)];
        if (slot && m.IsActive(slot)) continue;
        slot = id;
        _oneShotScales[static_cast<size_t>(i)] = volumeScale;
        return;
    }
}

void AudioSource::Stop() {
    _paused = false;
    if (!_mixer) return;
    if (_main) _mixer->Stop(_main);
    _main = 0;
    for (VoiceId& id : _oneShots) {
        if (id) _mixer->Stop(id);
        id = 0;
    }
}

void AudioSource::Pause() {
    if (!_mixer || _paused) return;
    _paused = true;
    if (_main) _mixer->SetPaused(_main, true);
    for (VoiceId id : _oneShots)
        if (id) _mixer->SetPaused(id, true);
}

void AudioSource::UnPause() {
    if (!_mixer || !_paused) return;
    _paused = false;
    if (_main) _mixer->SetPaused(_main, false);
    for (VoiceId id : _oneShots)
        if (id) _mixer->SetPaused(id, false);
}

bool AudioSource::isPlaying() const {
    if (!_mixer || _paused) return false;
    if (_main && _mixer->IsPlaying(_main)) return true;
    for (VoiceId id : _oneShots)
        if (id && _mixer->IsPlaying(id)) return true;
    return false;
}

float AudioSource::time() const { return _mixer && _main ? _mixer->Time(_main) : 0.f; }

}  // namespace engine
