#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/World.h"
#include "engine/platform/Backend.h"
#include "engine/render/Rect.h"

namespace engine {

class RenderSystem;
class ReplaySession;

struct ApplicationOptions {
    bool headless = false;  // no window, no sound, exactly 1/60 s a frame, as fast as it goes
    SizeInt windowSize{450, 800};      // points
    SizeInt offscreenSize{720, 1280};  // headless screen and screenshots
    double seconds = -1.0;  // game seconds to run; < 0: until quit (headless without frames: 10)
    int frames = -1;        // frames to run; < 0: no limit
    // Without a seed, headless runs use Random::kDefaultSeed (the same run every time) and
    // everything watched (window, page, screenshot) a fresh one from the OS.
    bool seeded = false;
    uint64_t seed = 0;
    std::string screenshotPath;  // when set: run to screenshotAt, draw that frame to this PNG, exit
    double screenshotAt = 0.0;
    bool fixedTimestep = false;  // window frames of exactly 1/60 s too (reproducible scripted runs)
    float maxDeltaTime =
        0.1f;  // longest frame step after a stall (the fixed steps catch up within it)
    // False: headless frames build no draw lists (nothing looks at them; the UI is still laid
    // out). Screenshots and windows always draw.
    bool headlessDrawing = true;
    // The window title, log prefix and data folder name (engine/util/ProductName); empty keeps
    // the name set before.
    std::string productName;
};

// Owns the world and the backend and runs the main loop. In a window each frame takes the
// real time since the last one (clamped) and frames are paced to Time::targetFrameRate.
// Headless frames are exactly 1/60 s. Going to the background (focus lost, minimised) sends
// OnApplicationPause(true) and stops the world: no frame runs, so clocks, routines, tweens,
// physics and sound stand still until OnApplicationPause(false). Closing the window sends
// OnApplicationQuit and ends the loop; so does SIGINT, SIGTERM or SIGHUP, in a window too.
class Application {
  public:
    // Without a backend, Open() makes one that fits the options.
    explicit Application(ApplicationOptions options, std::unique_ptr<Backend> backend = nullptr);
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    static Application* Current();
    // Ends the loop after the current frame (OnApplicationQuit is sent).
    static void Quit();
    // Opens an address outside the game (a browser); false when the platform cannot.
    static bool OpenURL(const char* url);

    // Makes the backend (window, or headless), installs the sound device, attaches drawing.
    // False when the window cannot be opened; openError() says why.
    bool Open();
    const std::string& openError() const { return _openError; }
    // The seed of the shared random generator in this run (given, default or fresh).
    uint64_t seed() const { return _options.seed; }
    World& world() { return *_world; }
    Backend& backend() { return *_backend; }
    RenderSystem& renderSystem();
    const ApplicationOptions& options() const { return _options; }
    bool headless() const { return _options.headless || !_options.screenshotPath.empty(); }
    bool paused() const { return _paused; }
    // The host says the application went to the background or came back, outside the
    // backend's events (a browser tab hidden while no frames run): the pause notification
    // is sent at once. The application is in the background while either says so.
    void SetHostBackground(bool background);
    uint64_t frames() const { return _frames; }
    double elapsed() const { return _elapsed; }  // game seconds run by the loop

    // Runs after every frame, in the window, headless and on the web (a bot's turn).
    void SetFrameCallback(std::function<void()> callback) { _frameCallback = std::move(callback); }

    // Runs to the end (quit, limits, or the screenshot); the process exit code: 0, 1 when
    // the screenshot failed, 128 + the signal's number when SIGINT, SIGTERM or SIGHUP
    // stopped a run without a window (a window stopped so ends as a closed one, with 0).
    int Run();
    // One turn of the loop: input, notifications, one frame unless in the background.
    // False once the application is quitting.
    bool Step();
    // Runs headless frames up to `atSeconds`, draws that frame off-screen and writes the PNG.
    bool RenderScreenshot(const std::string& path, double atSeconds);

  private:
    void FinishQuit();
    // The backend's events of this turn; false (quitting) when they, a stop signal or the game
    // asked to end.
    bool Poll(PlatformEvents& events);
    // The run's --frames or --seconds are used up.
    bool LimitsReached() const;
    // The window's display went away (the X connection broke): saves as on closing and ends
    // the program at once with 0, the window and its sound being beyond a clean teardown.
    [[noreturn]] static void EndAfterLostDisplay();
    void RunFrame(uint32_t stepUnits);
    bool PlayStep(ReplaySession& session);
    bool PlayFrame(ReplaySession& session);
    void ShowPlaybackProgress(const ReplaySession& session);
    void UpdatePause();

    ApplicationOptions _options;
    std::unique_ptr<World> _world;
    std::unique_ptr<Backend> _backend;
    std::function<void()> _frameCallback;
    bool _opened = false;
    bool _paused = false;
    bool _backendBackground = false;
    bool _hostBackground = false;
    bool _quitting = false;
    bool _quitRequested = false;
    bool _catchesStopSignals = false;
    int _stopSignal = 0;
    std::string _openError;
    // A replay played in the window: its speed, whether it stands still, what the title says.
    struct Playback {
        int speed = 1;
        bool paused = false;
        int shownSecond = -1;
        int shownSpeed = 0;
    } _playback;
    bool _haveLastTime = false;
    double _lastTime = 0.0;
    double _elapsed = 0.0;
    uint64_t _frames = 0;
};

}  // namespace engine
