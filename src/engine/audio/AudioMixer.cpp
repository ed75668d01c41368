#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine {

class AudioMixer::Guard {
  public:
    explicit Guard(const AudioMixer& m) : _device(m._device) {
        if (_device) _device->Lock();
    }
    ~Guard() {
        if (_device) _device->Unlock();
    }
    Guard(const Guard&) = delete;
    Guard& operator=(const Guard&) = delete;

  private:
    AudioDevice* _device;
};

namespace {
constexpr uint32_t kGenerationMask = 0xFFFFFFu;
float Clamp01(float v) { return v < 0.f ? 0.f : (v > 1.f ? 1.f : v); }
}  // namespace

namespace {
// Every mixer alive, for clips going away. Made and changed on the main thread only. Never
// destroyed: clips held by other statics go at exit after it would have, also when something
// ends the program with exit() while a world and its mixers still stand.
std::vector<AudioMixer*>& LiveMixers() {
    static auto* mixers = new std::vector<AudioMixer*>();
    return *mixers;
}
}  // namespace

AudioMixer::AudioMixer(AudioDevice* device) : _device(device) { LiveMixers().push_back(this); }

AudioMixer::~AudioMixer() {
    auto& live = LiveMixers();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

void AudioMixer::StopClipEverywhere(const AudioClip* clip) {
    for (AudioMixer* m : LiveMixers()) {
        Guard lock(*m);
        for (Voice& v : m->_voices)
            if (v.active && v.clip == clip) {
                v.active = false;
                v.clip = nullptr;
            }
        for (Tail& t : m->_tails)
            if (t.clip == clip) t = Tail{};
    }
}

AudioMixer::Voice* AudioMixer::Find(VoiceId id) {
    const int slot = static_cast<int>(id & 0xFFu) - 1;
    if (slot < 0 || slot >= kMaxVoices) return nullptr;
    Voice& v = _voices[static_cast<size_t>(slot)];
    if (!v.active || (v.generation & kGenerationMask) != (id >> 8)) return nullptr;
    return &v;
}

const AudioMixer::Voice* AudioMixer::Find(VoiceId id) const {
    return const_cast<AudioMixer*>(this)->Find(id);
}

void AudioMixer::Note(AudioEvent::Kind kind, VoiceId voice, const AudioClip* clip, float volume,
                      bool loop) {
    if (!_device) return;
    AudioEvent e;
    e.kind = kind;
    e.voice = voice;
    e.clip = clip;
    e.volume = volume;
    e.loop = loop;
    _device->Record(e);
}

VoiceId AudioMixer::Play(const AudioClip* clip, float volume, bool loop, float startSeconds) {
    if (!clip || clip->samples() <= 0) return 0;
    volume = Clamp01(volume);
    VoiceId id;
    {
        Guard lock(*this);
        int chosen = -1;
        for (int i = 0; i < kMaxVoices && chosen < 0; ++i)
            if (!_voices[static_cast<size_t>(i)].active) chosen = i;
        if (chosen < 0) {
            // Every voice is busy: the oldest one-shot gives way, or else the oldest loop.
            uint64_t oldest = UINT64_MAX;
            for (int pass = 0; pass < 2 && chosen < 0; ++pass)
                for (int i = 0; i < kMaxVoices; ++i) {
                    const Voice& v = _voices[static_cast<size_t>(i)];
                    if ((pass == 0 && v.loop) || v.order >= oldest) continue;
                    oldest = v.order;
                    chosen = i;
                }
        }
        Voice& v = _voices[static_cast<size_t>(chosen)];
        Release(v);
        v.clip = clip;
        const int start = static_cast<int>(std::max(0.f, startSeconds) *
                                           static_cast<float>(AudioClip::kFrequency));
        v.position = std::min(start, clip->samples() - 1);
        v.volume = volume;
        v.gain = volume * _master;
        v.generation = (v.generation + 1) & kGenerationMask;
        v.order = _nextOrder++;
        v.active = true;
        v.loop = loop;
        v.paused = false;
        id = IdOf(chosen, v.generation);
    }
    Note(AudioEvent::Kind::Play, id, clip, volume, loop);
    return id;
}

void AudioMixer::Stop(VoiceId voice) {
    const AudioClip* clip = nullptr;
    {
        Guard lock(*this);
        Voice* v = Find(voice);
        if (!v) return;
        clip = v->clip;
        Release(*v);
    }
    Note(AudioEvent::Kind::Stop, voice, clip);
}

void AudioMixer::StopAll() {
    {
        Guard lock(*this);
        for (Voice& v : _voices) Release(v);
    }
    Note(AudioEvent::Kind::StopAll, 0, nullptr);
}

void AudioMixer::SetVolume(VoiceId voice, float volume) {
    volume = Clamp01(volume);
    const AudioClip* clip = nullptr;
    {
        Guard lock(*this);
        Voice* v = Find(voice);
        if (!v || v->volume == volume) return;
        v->volume = volume;
        clip = v->clip;
    }
    Note(AudioEvent::Kind::Volume, voice, clip, volume);
}

void AudioMixer::SetLoop(VoiceId voice, bool loop) {
    const AudioClip* clip = nullptr;
    {
        Guard lock(*this);
        Voice* v = Find(voice);
        if (!v || v->loop == loop) return;
        v->loop = loop;
        clip = v->clip;
    }
    Note(AudioEvent::Kind::Loop, voice, clip, 0.f, loop);
}

void AudioMixer::SetPaused(VoiceId voice, bool paused) {
    const AudioClip* clip = nullptr;
    {
        Guard lock(*this);
        Voice* v = Find(voice);
        if (!v || v->paused == paused) return;
        v->paused = paused;
        clip = v->clip;
    }
    Note(paused ? AudioEvent::Kind::Pause : AudioEvent::Kind::Resume, voice, clip);
}

bool AudioMixer::IsActive(VoiceId voice) const {
    Guard lock(*this);
    return Find(voice) != nullptr;
}

bool AudioMixer::IsPlaying(VoiceId voice) const {
    Guard lock(*this);
    const Voice* v = Find(voice);
    return v && !v->paused;
}

float AudioMixer::Time(VoiceId voice) const {
    Guard lock(*this);
    const Voice* v = Find(voice);
    return v ? static_cast<float>(v->position) / static_cast<float>(AudioClip::kFrequency) : 0.f;
}

int AudioMixer::ActiveVoiceCount() const {
    Guard lock(*this);
    int n = 0;
    for (const Voice& v : _voices) n += v.active ? 1 : 0;
    return n;
}

void AudioMixer::SetMasterVolume(float volume) {
    volume = Clamp01(volume);
    {
        Guard lock(*this);
        if (_master == volume) return;
        _master = volume;
    }
    Note(AudioEvent::Kind::MasterVolume, 0, nullptr, volume);
}

void AudioMixer::PauseAll(bool paused) {
    {
        Guard lock(*this);
        if (_allPaused == paused) return;
        _allPaused = paused;
    }
    Note(paused ? AudioEvent::Kind::PauseAll : AudioEvent::Kind::ResumeAll, 0, nullptr);
}

void AudioMixer::Release(Voice& v) {
    if (!v.active) return;
    const bool audible = !v.paused && !_allPaused && v.gain > 0.f && v.position < v.clip->samples();
    v.active = false;
    const AudioClip* clip = v.clip;
    v.clip = nullptr;
    if (!audible) return;
    // A free tail, or else the one closest to silence gives way.
    Tail* chosen = &_tails[0];
    for (Tail& t : _tails) {
        if (!t.clip) {
            chosen = &t;
            break;
        }
        if (t.gain * static_cast<float>(t.framesLeft) <
            chosen->gain * static_cast<float>(chosen->framesLeft))
            chosen = &t;
    }
    chosen->clip = clip;
    chosen->position = v.position;
    chosen->gain = v.gain;
    chosen->step = v.gain / static_cast<float>(kReleaseFrames);
    chosen->framesLeft = kReleaseFrames;
    chosen->loop = v.loop;
}

void AudioMixer::MixTail(Tail& t, float* out, int frames) {
    const int total = t.clip->samples();
    const int channels = t.clip->channels();
    const float* src = t.clip->data();
    const int n = std::min(frames, t.framesLeft);
    float gain = t.gain;
    for (int i = 0; i < n; ++i) {
        if (t.position >= total) {
            if (!t.loop) break;
            t.position = 0;
        }
        gain = std::max(0.f, gain - t.step);
        if (out) {
            const float* s = src + static_cast<size_t>(t.position) * static_cast<size_t>(channels);
            float* o = out + static_cast<size_t>(i) * kOutputChannels;
            o[0] += s[0] * gain;
            o[1] += s[channels - 1] * gain;
        }
        ++t.position;
    }
    t.gain = gain;
    t.framesLeft -= n;
    if (t.framesLeft <= 0 || (t.position >= total && !t.loop)) t = Tail{};
}

uint64_t AudioMixer::LimitedFrames() const {
    Guard lock(*this);
    return _limiter.limitedFrames();
}

int AudioMixer::FadingVoiceCount() const {
    Guard lock(*this);
    int n = 0;
    for (const Tail& t : _tails) n += t.clip ? 1 : 0;
    return n;
}

void AudioMixer::MixVoice(Voice& v, float* out, int frames, float target) {
    const int total = v.clip->samples();
    const int channels = v.clip->channels();
    const float* src = v.clip->data();
    const float step = (target - v.gain) / static_cast<float>(kRampFrames);
    int rampLeft = v.gain == target ? 0 : kRampFrames;
    int f = 0;
    while (f < frames) {
        if (v.position >= total) {
            if (!v.loop) break;
            v.position = 0;
        }
        const int run = std::min(frames - f, total - v.position);
        if (out) {
            float* o = out + static_cast<size_t>(f) * kOutputChannels;
            const float* s = src + static_cast<size_t>(v.position) * static_cast<size_t>(channels);
            float gain = v.gain;
            for (int i = 0; i < run; ++i) {
                if (rampLeft > 0) {
                    gain = --rampLeft == 0 ? target : gain + step;
                }
                if (channels == 1) {
                    const float x = s[i] * gain;
                    o[2 * i] += x;
                    o[2 * i + 1] += x;
                } else {
                    o[2 * i] += s[2 * i] * gain;
                    o[2 * i + 1] += s[2 * i + 1] * gain;
                }
            }
            v.gain = gain;
        } else {
            v.gain = target;
        }
        v.position += run;
        f += run;
    }
    if (v.position >= total && !v.loop) {
        v.active = false;
        v.clip = nullptr;
    }
}

void AudioMixer::Mix(float* out, int frames) {
    if (frames <= 0) return;
    const size_t values = static_cast<size_t>(frames) * kOutputChannels;
    if (out) std::fill(out, out + values, 0.f);
    if (_allPaused) return;
    for (Voice& v : _voices) {
        if (!v.active || v.paused) continue;
        MixVoice(v, out, frames, v.volume * _master);
    }
    for (Tail& t : _tails)
        if (t.clip) MixTail(t, out, frames);
    if (!out) return;
    _limiter.Process(out, frames);
    // The limiter keeps the mix below full scale; the clamp is only a last guard.
    for (size_t i = 0; i < values; ++i) out[i] = std::clamp(out[i], -1.f, 1.f);
}

}  // namespace engine
