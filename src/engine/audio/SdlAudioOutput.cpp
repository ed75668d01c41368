#include "engine/audio/SdlAudioOutput.h"

#include <SDL.h>

#include <atomic>
#include <mutex>
#ifndef __EMSCRIPTEN__
#include <system_error>
#include <thread>
#endif

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/util/Log.h"

namespace engine {
namespace {

struct Output {
    std::recursive_mutex mixing;  // the callback mixes under it; the main thread changes under it
    std::mutex control;           // device, pause and state between the opener and the main thread
    AudioMixer* mixer = nullptr;  // under `mixing`
    SDL_AudioDeviceID device = 0;
    bool paused = false;
    bool subsystem = false;
    std::atomic<SdlAudioOutput::State> state{SdlAudioOutput::State::Closed};
#ifndef __EMSCRIPTEN__
    std::thread opener;
#endif
};

Output& Out() {
    static Output output;
    return output;
}

void Callback(void* /*user*/, uint8_t* stream, int length) {
    Output& o = Out();
    std::lock_guard<std::recursive_mutex> lock(o.mixing);
    const int frames = length / static_cast<int>(sizeof(float) * AudioMixer::kOutputChannels);
    if (o.mixer)
        o.mixer->Mix(reinterpret_cast<float*>(stream), frames);
    else
        SDL_memset(stream, 0, static_cast<size_t>(length));
}

// SDL's subsystems are started on the main thread (SDL keeps their counts unlocked, and the
// window is being made there meanwhile); only the device is opened beside it.
bool StartSubsystem() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) return true;
    Log::Warning("audio: SDL audio unavailable: %s", SDL_GetError());
    Out().state = SdlAudioOutput::State::Failed;
    return false;
}

void OpenNow() {
    Output& o = Out();
    SDL_AudioSpec want{};
    want.freq = AudioClip::kFrequency;
    want.format = AUDIO_F32SYS;
    want.channels = AudioMixer::kOutputChannels;
    want.samples = 1024;
    want.callback = &Callback;
    SDL_AudioSpec have{};
    // No changes allowed: SDL converts our format to the hardware's.
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device == 0) {
        // SDL's audio stays up to the process's end: stopping it here would wait up to a tenth
        // of a second on the driver's device watch, and Close would wait for that.
        Log::Warning("audio: cannot open an output: %s; playing silently", SDL_GetError());
        o.state = SdlAudioOutput::State::Failed;
        return;
    }
    Log::Info("audio: output '%s' opened, %d Hz, %d-frame buffer", SDL_GetCurrentAudioDriver(),
              have.freq, have.samples);
    std::lock_guard<std::mutex> lock(o.control);
    o.device = device;
    o.subsystem = true;
    SDL_PauseAudioDevice(device, o.paused ? 1 : 0);
    o.state = SdlAudioOutput::State::Open;
}

void JoinOpener() {
#ifndef __EMSCRIPTEN__
    if (Out().opener.joinable()) Out().opener.join();
#endif
}

}  // namespace

void SdlAudioOutput::StartOpening() {
    Output& o = Out();
    if (o.state != State::Closed) return;
    JoinOpener();
    o.state = State::Opening;
    if (!StartSubsystem()) return;
#ifdef __EMSCRIPTEN__
    OpenNow();
#else
    try {
        o.opener = std::thread(OpenNow);
    } catch (const std::system_error&) {
        OpenNow();  // no thread to be had: open here
    }
#endif
}

void SdlAudioOutput::Attach(AudioMixer* mixer) {
    Output& o = Out();
    std::lock_guard<std::recursive_mutex> lock(o.mixing);
    o.mixer = mixer;
}

SdlAudioOutput::State SdlAudioOutput::state() { return Out().state; }

void SdlAudioOutput::Lock() { Out().mixing.lock(); }

void SdlAudioOutput::Unlock() { Out().mixing.unlock(); }

void SdlAudioOutput::SetPaused(bool paused) {
    Output& o = Out();
    std::lock_guard<std::mutex> lock(o.control);
    o.paused = paused;
    if (o.device != 0) SDL_PauseAudioDevice(o.device, paused ? 1 : 0);
}

void SdlAudioOutput::Close() {
    Output& o = Out();
    JoinOpener();
    {
        std::lock_guard<std::mutex> lock(o.control);
        if (o.device != 0) SDL_CloseAudioDevice(o.device);  // waits for a running callback
        o.device = 0;
        o.paused = false;
        if (o.subsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        o.subsystem = false;
    }
    Attach(nullptr);
    o.state = State::Closed;
}

}  // namespace engine
