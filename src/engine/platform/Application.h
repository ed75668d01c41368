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
// OnApplicationQuit and ends the loop; so does SIGINT or SIGTERM in a run without a window.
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
    const std::string& openError() const { return openError_; }
    // The seed of the shared random generator in this run (given, default or fresh).
    uint64_t seed() const { return options_.seed; }
    World& world() { return *world_; }
    Backend& backend() { return *backend_; }
    RenderSystem& renderSystem();
    const ApplicationOptions& options() const { return options_; }
    bool headless() const { return options_.headless || !options_.screenshotPath.empty(); }
    bool paused() const { return paused_; }
    // The host says the application went to the background or came back, outside the
    // backend's events (a browser tab hidden while no frames run): the pause notification
    // is sent at once. The application is in the background while either says so.
    void SetHostBackground(bool background);
    uint64_t frames() const { return frames_; }
    double elapsed() const { return elapsed_; }  // game seconds run by the loop

    // Runs after every frame, in the window, headless and on the web (a bot's turn).
    void SetFrameCallback(std::function<void()> callback) { frameCallback_ = std::move(callback); }

    // Runs to the end (quit, limits, or the screenshot); the process exit code: 0, 1 when
    // the screenshot failed, 128 + the signal's number when SIGINT or SIGTERM stopped it.
    int Run();
    // One turn of the loop: input, notifications, one frame unless in the background.
    // False once the application is quitting.
    bool Step();
    // Runs headless frames up to `atSeconds`, draws that frame off-screen and writes the PNG.
    bool RenderScreenshot(const std::string& path, double atSeconds);

  private:
    void FinishQuit();
    void UpdatePause();

    ApplicationOptions options_;
    std::unique_ptr<World> world_;
    std::unique_ptr<Backend> backend_;
    std::function<void()> frameCallback_;
    bool opened_ = false;
    bool paused_ = false;
    bool backendBackground_ = false;
    bool hostBackground_ = false;
    bool quitting_ = false;
    bool quitRequested_ = false;
    bool catchesStopSignals_ = false;
    int stopSignal_ = 0;
    std::string openError_;
    bool haveLastTime_ = false;
    double lastTime_ = 0.0;
    double elapsed_ = 0.0;
    uint64_t frames_ = 0;
};

}  // namespace engine
