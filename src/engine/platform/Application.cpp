#include "engine/platform/Application.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/SdlAudioDevice.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/platform/Input.h"
#include "engine/platform/NullBackend.h"
#include "engine/platform/OffscreenBackend.h"
#include "engine/platform/SdlBackend.h"
#include "engine/platform/StopSignals.h"
#include "engine/platform/WebMainLoop.h"
#include "engine/render/PngWriter.h"
#include "engine/render/RenderSystem.h"
#include "engine/replay/ReplaySession.h"
#include "engine/util/Clock.h"
#include "engine/util/Log.h"
#include "engine/util/ProductName.h"
#include "engine/util/Random.h"
#include "engine/util/WritablePath.h"

namespace engine {
namespace {

Application* g_current = nullptr;

// Time steps are whole units of 1/15360 s, as a replay stores them; a 60 Hz frame is 256
// units, so 256 / 15360.f is exactly 1.f / 60.
uint32_t StepUnits(double seconds) {
    const double units = std::round(seconds * ReplayFrame::kUnitsPerSecond);
    return units > 0.0 ? static_cast<uint32_t>(units) : 0u;
}
float StepSeconds(uint32_t units) {
    return static_cast<float>(units) / static_cast<float>(ReplayFrame::kUnitsPerSecond);
}

// A recorded session's clock runs with its frames; when the real one has moved away from it
// (time spent in the background, a clock set by hand) it catches up, and the jump is recorded.
void FollowTheRealClock() {
    constexpr int64_t kLeeway = 2 * Clock::kTicksPerSecond;
    const int64_t drift = Clock::ReferenceTicks() - Clock::LocalNowTicks();
    if (drift > -kLeeway && drift < kLeeway) return;
    Clock::Shift(drift);
    ReplaySession::NoteInCurrent({.kind = ReplayEventKind::ClockJump, .value = drift});
}

}  // namespace

Application::Application(ApplicationOptions options, std::unique_ptr<Backend> backend)
    : _options(std::move(options)), _backend(std::move(backend)) {
    ProductName::Set(_options.productName);
    if (!_options.seeded) {
        const bool plainHeadless = _options.headless && _options.screenshotPath.empty();
        _options.seed = plainHeadless ? Random::kDefaultSeed : Random::EntropySeed();
        _options.seeded = true;
    }
    Random::Seed(_options.seed);
    const auto seed = static_cast<unsigned long long>(_options.seed);
    Log::Info("seed %llu (replay with --seed %llu)", seed, seed);
    if (headless() && _options.seconds < 0.0 && _options.frames < 0 &&
        _options.screenshotPath.empty())
        _options.seconds = 10.0;
    g_current = this;
    Input::Reset();
    if (!headless()) AudioSystem::SetDeviceFactory(MakeSdlAudioDevice);
    _world = std::make_unique<World>();
}

Application::~Application() {
    if (_catchesStopSignals) StopSignals::Uninstall();
    // The world's objects may still talk to the backend while they go.
    _world.reset();
    _backend.reset();
    if (!headless()) AudioSystem::SetDeviceFactory(nullptr);
    if (g_current == this) g_current = nullptr;
}

Application* Application::Current() { return g_current; }

void Application::Quit() {
    if (g_current) g_current->_quitRequested = true;
}

bool Application::OpenURL(const char* url) {
    if (g_current && g_current->_backend) return g_current->_backend->OpenURL(url);
    Log::Info("open address: %s", url ? url : "");
    return false;
}

RenderSystem& Application::renderSystem() { return _world->System<RenderSystem>(); }

bool Application::Open() {
    if (_opened) return true;
    if (!_backend) {
        if (headless()) {
            _backend = std::make_unique<NullBackend>(_options.offscreenSize);
        } else {
            WindowOptions w;
            w.width = _options.windowSize.width;
            w.height = _options.windowSize.height;
            w.title = ProductName::Title();
            w.onDisplayLost = &Application::EndAfterLostDisplay;
            w.openAudio = true;
            _backend = SdlBackend::Create(w, &_openError);
            if (!_backend) return false;
        }
    }
    const bool draws = !headless() || _options.headlessDrawing || !_options.screenshotPath.empty();
    if (draws)
        renderSystem().SetTarget(_backend.get());
    else
        renderSystem().SetWindowSize(_backend->outputSize());
    // After the window: SDL only catches SIGINT and SIGTERM, and a terminal that goes away
    // (SIGHUP) would end the window unsaved.
    if (!_catchesStopSignals) {
        StopSignals::Install();
        _catchesStopSignals = true;
    }
    _opened = true;
    return true;
}

void Application::EndAfterLostDisplay() {
    Application* app = g_current;
    const bool playing = app && app->_opened;
    Log::Warning(playing ? "the connection to the display was lost; saving and quitting"
                         : "the connection to the display was lost while opening the window");
    if (playing) app->FinishQuit();  // does nothing when already quitting
    std::fflush(nullptr);
    // Not exit(): static destructors would run while the window and the sound thread stand.
    std::_Exit(playing ? 0 : 3);
}

void Application::FinishQuit() {
    if (_quitting) return;
    _quitting = true;
    ReplaySession::NoteInCurrent({.kind = ReplayEventKind::Quit});
    _world->SendApplicationQuit();
    if (ReplaySession* session = ReplaySession::Current(); session && session->recording())
        session->Finish();
}

void Application::SetHostBackground(bool background) {
    _hostBackground = background;
    if (_opened && !_quitting) UpdatePause();
}

void Application::UpdatePause() {
    const bool background = _backendBackground || _hostBackground;
    if (background == _paused) return;
    _paused = background;
    ReplaySession::NoteInCurrent({.kind = ReplayEventKind::Background, .down = _paused});
    if (_paused) {
        Input::Reset();  // fingers down when leaving are gone when coming back
        // Nothing is played while frozen: the display may sleep (the next frame asks again).
        _backend->SetKeepScreenOn(false);
    }
    _world->SendApplicationPause(_paused);
}

bool Application::Step() {
    if (_quitting) return false;
    if (!_opened && !Open()) return false;
    ReplaySession* session = ReplaySession::Current();
    if (session && session->playing()) return PlayStep(*session);
    const bool recording = session && session->recording();
    if (recording && _paused) ReplaySession::NoteInCurrent({.kind = ReplayEventKind::InputFrame});
    Input::BeginFrame();
    PlatformEvents events;
    if (!Poll(events)) return false;
    if (recording && !headless() && Clock::overridden()) FollowTheRealClock();
    _backendBackground = events.inBackground;
    UpdatePause();
    if (_paused) {
        // Nothing advances in the background; the clock restarts on return.
        if (events.exposed) renderSystem().Redraw();
        _backend->WaitEvents(0.1);
        _haveLastTime = false;
        return true;
    }

    uint32_t units = StepUnits(1.0 / Time::kFrameRate);
    if (!headless() && !_options.fixedTimestep) {
        const double now = _backend->Now();
        if (_haveLastTime)
            units = StepUnits(
                std::clamp(now - _lastTime, 0.0, static_cast<double>(_options.maxDeltaTime)));
        _lastTime = now;
        _haveLastTime = true;
    }
    RenderSystem& rs = renderSystem();
    _backend->SetAspectRange(rs.aspectRange());
    const SizeInt size = _backend->outputSize();
    if (!(size == rs.windowSize())) {
        rs.SetWindowSize(size);
        ReplaySession::NoteInCurrent(
            {.kind = ReplayEventKind::Resize, .x = size.width, .y = size.height});
    }
    _backend->SetKeepScreenOn(Screen::sleepTimeout == Screen::kNeverSleep);

    RunFrame(units);
    if (recording) session->FrameRan(units);
    if (_frameCallback) _frameCallback();
    if (_catchesStopSignals) _stopSignal = StopSignals::Received();

    if (_quitRequested || _stopSignal != 0 || LimitsReached()) {
        FinishQuit();
        return false;
    }
    return true;
}

bool Application::Poll(PlatformEvents& events) {
    _backend->PollEvents(events);
    if (_catchesStopSignals) _stopSignal = StopSignals::Received();
    if (events.quit || _quitRequested || _stopSignal != 0) {
        FinishQuit();
        return false;
    }
    return true;
}

bool Application::LimitsReached() const {
    const bool framesDone =
        _options.frames >= 0 && _frames >= static_cast<uint64_t>(_options.frames);
    const bool timeDone = _options.seconds >= 0.0 && _elapsed + 1e-6 >= _options.seconds;
    return framesDone || timeDone;
}

void Application::RunFrame(uint32_t units) {
    const float dt = StepSeconds(units);
    _world->Frame(dt);
    ++_frames;
    _elapsed += dt;
}

bool Application::PlayStep(ReplaySession& session) {
    // The devices still tell of a closed window or a stop signal; their input is ignored.
    Input::IgnoreDevices(true);
    PlatformEvents events;
    if (!Poll(events)) return false;
    int frames = 1;
    if (!headless()) {
        // In the window: 1, 2, 3 play at 1x, 4x, 16x; Space or P pauses; "." or the right
        // arrow steps one frame while paused.
        const uint32_t keys = Input::TakeDeviceKeyPresses();
        auto pressed = [keys](KeyCode k) { return (keys >> static_cast<int>(k)) & 1u; };
        if (pressed(KeyCode::Digit1)) _playback.speed = 1;
        if (pressed(KeyCode::Digit2)) _playback.speed = 4;
        if (pressed(KeyCode::Digit3)) _playback.speed = 16;
        if (pressed(KeyCode::Space) || pressed(KeyCode::P)) _playback.paused = !_playback.paused;
        frames = _playback.paused ? (pressed(KeyCode::Period) ? 1 : 0) : _playback.speed;
        ShowPlaybackProgress(session);
        if (frames == 0) {
            renderSystem().Redraw();
            return true;
        }
    }
    for (int i = 0; i < frames; ++i)
        if (!PlayFrame(session)) return false;
    if (LimitsReached()) {
        FinishQuit();
        return false;
    }
    return true;
}

bool Application::PlayFrame(ReplaySession& session) {
    const ReplayFrame* frame = session.NextFrame();
    if (!frame) {
        FinishQuit();
        return false;
    }
    Input::BeginFrame();
    for (const ReplayEvent& e : frame->events) {
        switch (e.kind) {
            case ReplayEventKind::Background:
                _backendBackground = e.down;
                UpdatePause();
                break;
            case ReplayEventKind::Resize:
                // The screen takes the recorded size, so that every later frame draws (and
                // lays out) at it.
                _backend->SetOutputSize({e.x, e.y});
                renderSystem().SetWindowSize({e.x, e.y});
                break;
            case ReplayEventKind::ClockJump:
                Clock::Shift(e.value);
                break;
            case ReplayEventKind::InputFrame:
                Input::BeginFrame();
                break;
            case ReplayEventKind::Quit:
                FinishQuit();
                session.FramePlayed();
                return false;
            case ReplayEventKind::Outcome:
                break;
            default:
                Input::Replay(e);
                break;
        }
    }
    if (frame->stepUnits > 0) {
        _backend->SetAspectRange(renderSystem().aspectRange());
        RunFrame(frame->stepUnits);
    }
    session.FramePlayed();
    if (_frameCallback) _frameCallback();
    return true;
}

void Application::ShowPlaybackProgress(const ReplaySession& session) {
    // Written only when what it says changes: once a second of play, or a new speed.
    const int second = static_cast<int>(_elapsed);
    const int shown = _playback.paused ? -1 : _playback.speed;
    if (second == _playback.shownSecond && shown == _playback.shownSpeed) return;
    _playback.shownSecond = second;
    _playback.shownSpeed = shown;
    const double total =
        static_cast<double>(session.frameCount()) / static_cast<double>(Time::kFrameRate);
    char speed[16];
    std::snprintf(speed, sizeof speed, "%dx", _playback.speed);
    char title[192];
    std::snprintf(title, sizeof title,
                  "%s - replay %d:%02d of about %d:%02d, %s (1, 2, 3: 1x 4x 16x; space: pause; "
                  ".: one frame)",
                  ProductName::Title().c_str(), second / 60, second % 60,
                  static_cast<int>(total) / 60, static_cast<int>(total) % 60,
                  _playback.paused ? "paused" : speed);
    _backend->SetTitle(title);
}

int Application::Run() {
    if (!Open()) return 1;
    if (!_options.screenshotPath.empty()) {
        const bool written = RenderScreenshot(_options.screenshotPath, _options.screenshotAt);
        if (_stopSignal != 0) return 128 + _stopSignal;
        return written ? 0 : 1;
    }
#ifdef __EMSCRIPTEN__
    // The browser owns the loop: one Step per animation frame (does not return).
    if (!headless()) WebMainLoop::Run(*this);
#endif
    using Clock = std::chrono::steady_clock;
    auto next = Clock::now();
    while (Step()) {
        if (headless()) continue;
        // A frame held back (a stage being set up) is not waited for: the first frame with
        // content comes as soon as it is ready.
        if (renderSystem().holdingFrames()) {
            next = Clock::now();
            continue;
        }
        // Pace to the target frame rate; after falling behind, start counting again from now.
        const int fps = Time::targetFrameRate > 0 ? Time::targetFrameRate : 60;
        const auto period =
            std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps));
        next += period;
        const auto now = Clock::now();
        if (next < now - period)
            next = now;
        else if (next > now)
            std::this_thread::sleep_until(next);
    }
    // A window stopped by a signal ends as a closed one.
    return _stopSignal != 0 && headless() ? 128 + _stopSignal : 0;
}

bool Application::RenderScreenshot(const std::string& path, double atSeconds) {
    if (!Open()) return false;
    // Found out before simulating, not after.
    std::string why;
    if (!WritablePath::CanCreateFile(path, why)) {
        Log::Error("cannot write the screenshot: %s", why.c_str());
        return false;
    }
    constexpr double kLatest = 1e7;  // seconds; keeps the frame count an int
    if (!(atSeconds >= 0.0 && atSeconds <= kLatest)) {
        Log::Error("screenshot time %g s is outside 0 to %g s", atSeconds, kLatest);
        return false;
    }
    const int frames = std::max(1, static_cast<int>(std::lround(atSeconds * Time::kFrameRate)));
    _options.frames = -1;
    _options.seconds = -1.0;
    for (int i = 0; i < frames - 1; ++i)
        if (!Step()) {
            Log::Error("the game quit before %.2f s", atSeconds);
            return false;
        }
    auto offscreen = OffscreenBackend::Create(renderSystem().windowSize());
    if (!offscreen) return false;
    RenderSystem& rs = renderSystem();
    rs.SetTarget(offscreen.get());
    const bool stepped = Step();
    rs.SetTarget(_backend.get());
    if (!stepped && offscreen->framesRendered() == 0) return false;
    Image image;
    if (!offscreen->ReadPixels(image)) return false;
    for (uint32_t& p : image.pixels) p |= 0xFF000000u;  // the screen is opaque
    if (!WritePng(path.c_str(), image, why)) {
        Log::Error("cannot write the screenshot: %s", why.c_str());
        return false;
    }
    Log::Info("screenshot at %.3f s: %s (%dx%d)", _elapsed, path.c_str(), image.width,
              image.height);
    return true;
}

}  // namespace engine
