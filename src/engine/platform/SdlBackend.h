#pragma once
#include <memory>
#include <string>

#include "engine/platform/Backend.h"
#include "engine/platform/SdlEventTranslator.h"
#include "engine/platform/SdlRenderer.h"
#include "engine/render/RenderSystem.h"

struct SDL_Window;
struct SDL_Renderer;

namespace engine {

struct WindowOptions {
    int width = 450;  // window size in points; the drawable may be larger on high-DPI screens
    int height = 800;
    std::string title;                    // the product name (ApplicationOptions::productName)
    std::string renderDriver = "opengl";  // preferred SDL render driver; others are tried after it
    bool vsync = false;                   // the application paces frames itself
    // Starts opening the sound output (SdlAudioOutput) as soon as SDL's video is up, so that it
    // is ready, on its own thread, by the time the first sound plays.
    bool openAudio = false;
    // Runs instead of Xlib's exit() when the X connection breaks (LostDisplayWatch); it must
    // not return.
    void (*onDisplayLost)() = nullptr;
};

// The desktop (and browser) window: a resizable, high-DPI aware SDL window with an SDL
// renderer, mouse, touch and keyboard input, focus and minimise as the background state,
// closing as quit. Sound is the audio layer's business (it opens the SDL audio device); the
// window only starts it early when asked.
class SdlBackend : public Backend {
  public:
    // Null (logged, and the reason in `why` when given) when SDL cannot open a window; on a
    // Linux desktop without a display that is known before SDL is asked.
    static std::unique_ptr<SdlBackend> Create(const WindowOptions& options = {},
                                              std::string* why = nullptr);
    // False, with the reason, when a window cannot show anywhere: a Linux desktop build with
    // neither DISPLAY nor WAYLAND_DISPLAY set (unless SDL_VIDEODRIVER names a driver). Always
    // true elsewhere.
    static bool HasDisplay(std::string& why);
    // False, with the reason, when SDL chose one of its invisible video drivers (offscreen,
    // dummy) on its own because it reached no display.
    static bool ShowsOnScreen(const char* driver, std::string& why);
    // A message box of its own, without a window or SDL started (a note in the log where
    // none can show).
    static void ShowMessage(const std::string& title, const std::string& text);
    ~SdlBackend() override;

    const char* name() const override { return "sdl"; }
    SizeInt outputSize() const override;
    void Render(const RenderFrame& frame) override;
    bool showsFramesLive() const override { return true; }
    void PollEvents(PlatformEvents& events) override;
    void WaitEvents(double seconds) override;
    double Now() const override;
    bool ReadPixels(Image& out) override;
    void SetAspectRange(Letterbox::Range range) override;
    void SetKeepScreenOn(bool on) override;
    void SetTitle(const char* title) override;
    void SetOutputSize(SizeInt pixels) override;
    void SetWindowIcon(const Image& icon) override;
    bool OpenURL(const char* url) override;

    SDL_Window* window() const { return _window; }
    SDL_Renderer* renderer() const { return _renderer; }
    const char* rendererName() const;
    SdlRenderer& drawer() { return *_drawer; }

  private:
    SdlBackend() = default;
    void UpdateGeometry();

    SDL_Window* _window = nullptr;
    SDL_Renderer* _renderer = nullptr;
    std::unique_ptr<SdlRenderer> _drawer;
    SdlEventTranslator _translator;
    bool _keepScreenOn = false;
    Letterbox::Range _aspects = RenderSystem::kDefaultAspects;
};

}  // namespace engine
