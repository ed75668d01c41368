#include "engine/platform/SdlBackend.h"

#include <SDL.h>

#include <cstdlib>

#include "engine/audio/SdlAudioOutput.h"
#include "engine/platform/LostDisplayWatch.h"
#include "engine/platform/WebPageHooks.h"
#include "engine/render/Letterbox.h"
#include "engine/util/Log.h"
#include "engine/util/ProductName.h"

namespace engine {

namespace {

#if defined(__linux__) && !defined(__EMSCRIPTEN__) && !defined(__ANDROID__)
#define KESTRONY_NEEDS_DISPLAY_VARIABLES 1
bool IsSet(const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
}
#endif

std::nullptr_t Fail(std::string* why, const std::string& reason) {
    // A caller that asks for the reason reports it itself.
    if (why)
        *why = reason;
    else
        Log::Error("%s", reason.c_str());
    return nullptr;
}

}  // namespace

bool SdlBackend::ShowsOnScreen(const char* driver, std::string& why) {
    // SDL falls back to these when it reaches no display (DISPLAY names a server that is not
    // there); only a user who names one asks for a window nobody sees.
    const std::string name = driver ? driver : "";
    if (name != "offscreen" && name != "dummy" && name != "evdev") return true;
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    if (asked && *asked) return true;
    const char* display = std::getenv("DISPLAY");
    why = "no display reachable";
    if (display && *display) why += std::string(" at DISPLAY=") + display;
    why += " (SDL would run an invisible '" + name + "' window)";
    return false;
}

void SdlBackend::ShowMessage(const std::string& title, const std::string& text) {
    std::string why;
    // SDL shows a message box before it is started; it waits for the player's OK.
    if (HasDisplay(why) && SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, title.c_str(),
                                                    text.c_str(), nullptr) == 0)
        return;
    Log::Info("%s", text.c_str());
}

bool SdlBackend::HasDisplay(std::string& why) {
#ifdef KESTRONY_NEEDS_DISPLAY_VARIABLES
    // Without one, SDL may still find a console or dummy driver and run a window nobody sees.
    if (IsSet("DISPLAY") || IsSet("WAYLAND_DISPLAY") || IsSet("SDL_VIDEODRIVER")) return true;
    why = "no display (neither DISPLAY nor WAYLAND_DISPLAY is set)";
    return false;
#else
    (void)why;
    return true;
#endif
}

std::unique_ptr<SdlBackend> SdlBackend::Create(const WindowOptions& options, std::string* why) {
    std::string noDisplay;
    if (!HasDisplay(noDisplay)) return Fail(why, noDisplay);
    // Our own translation turns touches into pointers; SDL's mouse copies of touches are
    // dropped there. Batching stays on even though a driver is named.
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, options.renderDriver.c_str());
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_VIDEO_HIGHDPI_DISABLED, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
        return Fail(why, std::string("SDL video: ") + SDL_GetError());
    if (!ShowsOnScreen(SDL_GetCurrentVideoDriver(), noDisplay)) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return Fail(why, noDisplay);
    }
    LostDisplayWatch::Watch(SDL_GetCurrentVideoDriver(), options.onDisplayLost);
    // Beside the window and renderer, which take most of the start.
    if (options.openAudio) SdlAudioOutput::StartOpening();
    std::unique_ptr<SdlBackend> b(new SdlBackend());
    b->_window = SDL_CreateWindow(
        options.title.empty() ? ProductName::Title().c_str() : options.title.c_str(),
        SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width, options.height,
        SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!b->_window) return Fail(why, std::string("SDL window: ") + SDL_GetError());
    const Uint32 flags = SDL_RENDERER_ACCELERATED | (options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    b->_renderer = SDL_CreateRenderer(b->_window, -1, flags);
    if (!b->_renderer) {
        // The named driver is missing: any accelerated one, then software.
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "");
        b->_renderer = SDL_CreateRenderer(b->_window, -1, flags);
        if (!b->_renderer) b->_renderer = SDL_CreateRenderer(b->_window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!b->_renderer) return Fail(why, std::string("SDL renderer: ") + SDL_GetError());
    b->_drawer = std::make_unique<SdlRenderer>(b->_renderer);
    Log::Debug("renderer: %s", b->rendererName());
    b->UpdateGeometry();
    return b;
}

SdlBackend::~SdlBackend() {
    SdlAudioOutput::Close();  // when no world took it over
    _drawer.reset();
    if (_renderer) SDL_DestroyRenderer(_renderer);
    if (_window) SDL_DestroyWindow(_window);
    if (_keepScreenOn) SDL_EnableScreenSaver();
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

const char* SdlBackend::rendererName() const {
    SDL_RendererInfo info;
    if (_renderer && SDL_GetRendererInfo(_renderer, &info) == 0) return info.name;
    return "?";
}

SizeInt SdlBackend::outputSize() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(_renderer, &w, &h);
    return {w, h};
}

void SdlBackend::UpdateGeometry() {
    int pw = 0, ph = 0;
    SDL_GetWindowSize(_window, &pw, &ph);
    const SizeInt pixels = outputSize();
    _translator.SetGeometry({pw, ph}, pixels, Letterbox::Fit(pixels, _aspects));
}

void SdlBackend::Render(const RenderFrame& frame) {
    _drawer->Draw(frame);
    SDL_RenderPresent(_renderer);
}

void SdlBackend::PollEvents(PlatformEvents& events) {
    UpdateGeometry();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
            UpdateGeometry();
        _translator.Handle(e, events);
    }
    events.inBackground = _translator.inBackground();
}

void SdlBackend::WaitEvents(double seconds) {
#ifdef __EMSCRIPTEN__
    (void)seconds;  // a page must not block: the browser calls again when it is time
#else
    SDL_WaitEventTimeout(nullptr, static_cast<int>(seconds * 1000.0));
#endif
}

double SdlBackend::Now() const {
    return static_cast<double>(SDL_GetPerformanceCounter()) /
           static_cast<double>(SDL_GetPerformanceFrequency());
}

bool SdlBackend::ReadPixels(Image& out) { return _drawer->ReadPixels(out); }

void SdlBackend::SetAspectRange(Letterbox::Range range) {
    if (range == _aspects) return;
    _aspects = range;
    UpdateGeometry();
}

void SdlBackend::SetKeepScreenOn(bool on) {
    if (on == _keepScreenOn) return;
    _keepScreenOn = on;
#ifdef __EMSCRIPTEN__
    WebPageHooks::SetKeepAwake(on);  // the page holds a wake lock; SDL has none there
#endif
    if (on)
        SDL_DisableScreenSaver();
    else
        SDL_EnableScreenSaver();
}

void SdlBackend::SetWindowIcon(const Image& icon) {
#ifdef __EMSCRIPTEN__
    (void)icon;  // the page's own icons stand for it
#else
    if (icon.empty() || icon.pixels.size() != static_cast<size_t>(icon.width) * icon.height) return;
    // SDL copies the pixels into the window's icon, so the surface may borrow them.
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(icon.pixels.data()), icon.width,
                                           icon.height, 32, icon.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        Log::Warning("window icon: %s", SDL_GetError());
        return;
    }
    SDL_SetWindowIcon(_window, surface);
    SDL_FreeSurface(surface);
#endif
}

bool SdlBackend::OpenURL(const char* url) { return url && SDL_OpenURL(url) == 0; }

void SdlBackend::SetOutputSize(SizeInt pixels) {
    if (!_window || pixels.width < 1 || pixels.height < 1) return;
    // The window is sized in points; a high-density screen has more pixels to a point.
    int points = 0, drawn = 0;
    SDL_GetWindowSize(_window, &points, nullptr);
    SDL_GetRendererOutputSize(_renderer, &drawn, nullptr);
    const double scale = points > 0 && drawn > 0 ? static_cast<double>(drawn) / points : 1.0;
    SDL_SetWindowSize(_window, static_cast<int>(pixels.width / scale + 0.5),
                      static_cast<int>(pixels.height / scale + 0.5));
}

void SdlBackend::SetTitle(const char* title) {
    if (_window) SDL_SetWindowTitle(_window, title);
}

}  // namespace engine
