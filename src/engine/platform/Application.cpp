#include "engine/platform/Application.h"

#include <chrono>
#include <cmath>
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
#include "engine/util/Log.h"
#include "engine/util/ProductName.h"
#include "engine/util/Random.h"
#include "engine/util/WritablePath.h"

namespace engine {
namespace {

Application* g_current = nullptr;

}  // namespace

Application::Application(ApplicationOptions options, std::unique_ptr<Backend> backend)
    : options_(std::move(options)), backend_(std::move(backend)) {
    ProductName::Set(options_.productName);
    if (!options_.seeded) {
        const bool plainHeadless = options_.headless && options_.screenshotPath.empty();
        options_.seed = plainHeadless ? Random::kDefaultSeed : Random::EntropySeed();
        options_.seeded = true;
    }
    Random::Seed(options_.seed);
    const auto seed = static_cast<unsigned long long>(options_.seed);
    Log::Info("seed %llu (replay with --seed %llu)", seed, seed);
    if (headless() && options_.seconds < 0.0 && options_.frames < 0 &&
        options_.screenshotPath.empty())
        options_.seconds = 10.0;
    g_current = this;
    Input::Reset();
    if (!headless()) AudioSystem::SetDeviceFactory(MakeSdlAudioDevice);
    world_ = std::make_unique<World>();
}

Application::~Application() {
    if (catchesStopSignals_) StopSignals::Uninstall();
    // The world's objects may still talk to the backend while they go.
    world_.reset();
    backend_.reset();
    if (!headless()) AudioSystem::SetDeviceFactory(nullptr);
    if (g_current == this) g_current = nullptr;
}

Application* Application::Current() { return g_current; }

void Application::Quit() {
    if (g_current) g_current->quitRequested_ = true;
}

bool Application::OpenURL(const char* url) {
    if (g_current && g_current->backend_) return g_current->backend_->OpenURL(url);
    Log::Info("open address: %s", url ? url : "");
    return false;
}

RenderSystem& Application::renderSystem() { return world_->System<RenderSystem>(); }

bool Application::Open() {
    if (opened_) return true;
    if (!backend_) {
        if (headless()) {
            backend_ = std::make_unique<NullBackend>(options_.offscreenSize);
        } else {
            WindowOptions w;
            w.width = options_.windowSize.width;
            w.height = options_.windowSize.height;
            w.title = ProductName::Title();
            backend_ = SdlBackend::Create(w, &openError_);
            if (!backend_) return false;
        }
    }
    const bool draws = !headless() || options_.headlessDrawing || !options_.screenshotPath.empty();
    if (draws)
        renderSystem().SetTarget(backend_.get());
    else
        renderSystem().SetWindowSize(backend_->outputSize());
    if (headless() && !catchesStopSignals_) {
        StopSignals::Install();
        catchesStopSignals_ = true;
    }
    opened_ = true;
    return true;
}

void Application::FinishQuit() {
    if (quitting_) return;
    quitting_ = true;
    world_->SendApplicationQuit();
}

void Application::SetHostBackground(bool background) {
    hostBackground_ = background;
    if (opened_ && !quitting_) UpdatePause();
}

void Application::UpdatePause() {
    const bool background = backendBackground_ || hostBackground_;
    if (background == paused_) return;
    paused_ = background;
    if (paused_) Input::Reset();  // fingers down when leaving are gone when coming back
    world_->SendApplicationPause(paused_);
}

bool Application::Step() {
    if (quitting_) return false;
    if (!opened_ && !Open()) return false;
    Input::BeginFrame();
    PlatformEvents events;
    backend_->PollEvents(events);
    if (catchesStopSignals_) stopSignal_ = StopSignals::Received();
    if (events.quit || quitRequested_ || stopSignal_ != 0) {
        FinishQuit();
        return false;
    }
    backendBackground_ = events.inBackground;
    UpdatePause();
    if (paused_) {
        // Nothing advances in the background; the clock restarts on return.
        if (events.exposed) renderSystem().Redraw();
        backend_->WaitEvents(0.1);
        haveLastTime_ = false;
        return true;
    }

    float dt = 1.f / Time::kFrameRate;
    if (!headless() && !options_.fixedTimestep) {
        const double now = backend_->Now();
        if (haveLastTime_)
            dt = static_cast<float>(
                std::clamp(now - lastTime_, 0.0, static_cast<double>(options_.maxDeltaTime)));
        lastTime_ = now;
        haveLastTime_ = true;
    }
    RenderSystem& rs = renderSystem();
    backend_->SetAspectRange(rs.aspectRange());
    const SizeInt size = backend_->outputSize();
    if (!(size == rs.windowSize())) rs.SetWindowSize(size);
    backend_->SetKeepScreenOn(Screen::sleepTimeout == Screen::kNeverSleep);

    world_->Frame(dt);
    ++frames_;
    elapsed_ += dt;
    if (frameCallback_) frameCallback_();
    if (catchesStopSignals_) stopSignal_ = StopSignals::Received();

    const bool framesDone =
        options_.frames >= 0 && frames_ >= static_cast<uint64_t>(options_.frames);
    const bool timeDone = options_.seconds >= 0.0 && elapsed_ + 1e-6 >= options_.seconds;
    if (quitRequested_ || stopSignal_ != 0 || framesDone || timeDone) {
        FinishQuit();
        return false;
    }
    return true;
}

int Application::Run() {
    if (!Open()) return 1;
    if (!options_.screenshotPath.empty()) {
        const bool written = RenderScreenshot(options_.screenshotPath, options_.screenshotAt);
        if (stopSignal_ != 0) return 128 + stopSignal_;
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
    return stopSignal_ != 0 ? 128 + stopSignal_ : 0;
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
    options_.frames = -1;
    options_.seconds = -1.0;
    for (int i = 0; i < frames - 1; ++i)
        if (!Step()) {
            Log::Error("the game quit before %.2f s", atSeconds);
            return false;
        }
    auto offscreen = OffscreenBackend::Create(backend_->outputSize());
    if (!offscreen) return false;
    RenderSystem& rs = renderSystem();
    rs.SetTarget(offscreen.get());
    const bool stepped = Step();
    rs.SetTarget(backend_.get());
    if (!stepped && offscreen->framesRendered() == 0) return false;
    Image image;
    if (!offscreen->ReadPixels(image)) return false;
    for (uint32_t& p : image.pixels) p |= 0xFF000000u;  // the screen is opaque
    if (!WritePng(path.c_str(), image)) {
        Log::Error("cannot write '%s'", path.c_str());
        return false;
    }
    Log::Info("screenshot at %.3f s: %s (%dx%d)", elapsed_, path.c_str(), image.width,
              image.height);
    return true;
}

}  // namespace engine
