/*
 * Plays one-shot effects, looping effects and music through a single shared source. Requests load
 * clips into a cache by path and then play from it. Effects also drive a small countdown:
 * PlayOneShot arms it and LateUpdate ends it, either playing a held-back click or reopening the
 * way for clicks and hits. Music fades run in Update, and because the volume belongs to the shared
 * source, whatever ends a fade has to put it back to full.
 */
#include "audio/AudioController.h"

#include <algorithm>

#include "data/DATA_RESOURCES.h"
#include "data/Preference.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/util/Log.h"

using engine::AudioClip;

engine::AudioSource* AudioController::AudioSource() {
    if (!_audioSource) _audioSource = GetComponent<engine::AudioSource>();
    return _audioSource.Get();
}

bool AudioController::CheckClipExist(std::string_view audioName) {
    if (AudioClips.find(audioName) != AudioClips.end()) return true;
    const AudioClip* clip = engine::Resources::Load<AudioClip>(audioName);
    // A failed load leaves no entry, so a caller that got true can use the result of find without
    // checking it.
    if (!clip) return false;
    AudioClips.emplace(std::string(audioName), clip);
    return true;
}

// Plays only what CheckClipExist has already cached and does not look at the sound setting;
// callers do both beforehand.
void AudioController::PlayCached(std::string_view audioName) {
    auto it = AudioClips.find(audioName);
    if (it == AudioClips.end()) return;
    if (engine::AudioSource* source = AudioSource()) source->PlayOneShot(it->second);
}

void AudioController::PlayOneShot(std::string_view audioName) {
    if (!Preference::Instance().DataGame.IsSound || !CheckClipExist(audioName)) return;
    if (audioName == DATA_RESOURCES::AUDIO::EFFECT_CLICK) {
        // A click never sounds at once. It arms a wait, and a second click inside the window
        // restarts that wait, so two quick clicks give one sound.
        if (haveOtherSoundPlay) return;
        StopAllCoroutines();
        haveOtherSoundPlay = false;
        StartEffectWait(EffectWait::Click);
        return;
    }
    // Hits come in bursts: one per window is enough.
    if (audioName == DATA_RESOURCES::AUDIO::BALL_BREAK2 && haveOtherSoundPlay) return;
    haveOtherSoundPlay = true;
    PlayCached(audioName);
    StopAllCoroutines();
    // This also overwrites a pending click. With the 0.07 s window, a click at 1.00 is due at
    // 1.07; an effect at 1.03 cancels it and blocks clicks until 1.10.
    StartEffectWait(EffectWait::OtherSound);
}

void AudioController::StartEffectWait(EffectWait wait) {
    // A new wait replaces the one running, as a new routine replaced the stopped one.
    _effectWait = wait;
    _effectWaitUntil = engine::Time::time + static_cast<double>(timeWaitClickButton);
}

// After every Update of the frame, where the timed routines would have been resumed.
void AudioController::LateUpdate() {
    if (_effectWait == EffectWait::None) return;
    // The same tolerance as timed waits, so frame steps that add up to the window end it on time.
    if (engine::Time::time + 1e-6 < _effectWaitUntil) return;
    const EffectWait done = _effectWait;
    _effectWait = EffectWait::None;
    if (done == EffectWait::OtherSound) {
        haveOtherSoundPlay = false;
    } else if (!haveOtherSoundPlay) {
        PlayCached(DATA_RESOURCES::AUDIO::EFFECT_CLICK);
    }
}

engine::Routine AudioController::AfterOtherSoundPlay() {
    co_await engine::Wait(timeWaitClickButton);
    haveOtherSoundPlay = false;
}

engine::Routine AudioController::PlayButtonClick() {
    haveOtherSoundPlay = false;
    co_await engine::Wait(timeWaitClickButton);
    if (!haveOtherSoundPlay) PlayCached(DATA_RESOURCES::AUDIO::EFFECT_CLICK);
}

void AudioController::PlayLoop(std::string_view audioName) {
    // A fade left running would go on lowering the volume and then stop the music started here.
    // The volume is restored even when music is switched off, because effects use the same source.
    _tween.Kill();
    engine::AudioSource* source = AudioSource();
    if (source) source->SetVolume(1.f);
    if (!Preference::Instance().DataGame.IsMusic || !CheckClipExist(audioName)) return;
    if (!source) return;
    source->SetClip(AudioClips.find(audioName)->second);
    source->SetLoop(true);
    isPlaying = true;
    source->Play();
}

void AudioController::StopMusic() {
    engine::AudioSource* source = AudioSource();
    // PlayLoop is what sets the loop flag, so a source that does not loop has no music to stop.
    if (!source || !source->loop()) return;
    // Dropping the looping clip stops it alone; one-shots on the same source play on.
    source->SetClip(nullptr);
    source->SetLoop(false);
    isPlaying = false;
}

void AudioController::StopBackgroundMusic(std::string_view audioName) {
    _tween.Kill();
    _tween.running = true;
    _tween.elapsed = 0.f;
    _tween.startFrame = engine::Time::frameCount;
    _tween.audioName.assign(audioName);
}

void AudioController::Update() {
    // The starting frame is skipped, as its delta time covers time before the fade was asked for.
    if (!_tween.running || engine::Time::frameCount == _tween.startFrame) return;
    _tween.elapsed += engine::Time::deltaTime;
    // The tolerance keeps float sums of frame times from adding a frame to the fade.
    const bool done = _tween.elapsed >= FADE_DURATION - 1e-5f;
    // Halfway, at 0.25 s, the level is 50 and the source volume 0.5.
    const float level = done ? 0.f : 100.f * (1.f - _tween.elapsed / FADE_DURATION);
    if (engine::AudioSource* source = AudioSource()) source->SetVolume(level / 100.f);
    if (done) CompleteFade();
}

void AudioController::CompleteFade() {
    _tween.running = false;
    engine::AudioSource* source = AudioSource();
    // Stopped before the volume goes back up, or the music would be heard at full level again.
    // Without the restore, later effects on this source would be silent.
    if (source) source->Stop();
    StopLoopSoundEffect(_tween.audioName);
    if (source) source->SetVolume(1.f);
}

void AudioController::StopLoopSoundEffect(std::string_view audioName) {
    // Removes one entry only. The clip being played runs to its end; the loop stops when its next
    // pass no longer finds the name.
    auto it = std::find(SoundEffectLoop.begin(), SoundEffectLoop.end(), audioName);
    if (it != SoundEffectLoop.end()) SoundEffectLoop.erase(it);
}

void AudioController::StopAllLoopSoundEffect() { SoundEffectLoop.clear(); }

// The name must be in SoundEffectLoop before this starts, or it ends at once. It is taken by value
// because the routine outlives the caller's string.
engine::Routine AudioController::_PlayLoopSoundEffect(std::string audioName) {
    if (std::find(SoundEffectLoop.begin(), SoundEffectLoop.end(), audioName) ==
        SoundEffectLoop.end())
        co_return;
    if (!CheckClipExist(audioName)) co_return;
    const AudioClip* clip = AudioClips.find(audioName)->second;
    if (engine::AudioSource* source = AudioSource()) source->PlayOneShot(clip);
    // A clip without length still waits a frame, so the loop can never spin within one.
    if (clip->length() > 0.f)
        co_await engine::Wait(clip->length());
    else
        co_await engine::NextFrame();
    // Each pass is a new routine that checks the list again, and this one then ends.
    StartCoroutine(_PlayLoopSoundEffect(std::move(audioName)));
}

void AudioController::PlayVibrate() {
    const bool enabled = Preference::Instance().DataGame.IsVibrate;
    // Counted whether the setting is on or off; the setting only shows in the log.
    ++_vibrateRequests;
    engine::Log::Debug("vibrate requested (setting %s)", enabled ? "on" : "off");
}

void AudioController::PlayDeadVibrate() {
    const bool enabled = Preference::Instance().DataGame.IsVibrate;
    ++_deadVibrateRequests;
    engine::Log::Debug("dead vibrate requested (setting %s)", enabled ? "on" : "off");
}
