#include "engine/platform/WebPageHooks.h"

#ifdef __EMSCRIPTEN__
#include <SDL.h>
#include <emscripten.h>
#include <sys/stat.h>

#include <utility>

#include "engine/core/World.h"
#include "engine/platform/Application.h"

// The page's answer to the game's wish to keep the display on (web/shell.html).
// clang-format off
EM_JS(void, kestrony_page_keep_awake, (int on), {
    if (Module.kestronyKeepAwake) Module.kestronyKeepAwake(on !== 0);
});
EM_JS(void, kestrony_page_recording, (const char* path), {
    if (Module.kestronyRecording) Module.kestronyRecording(UTF8ToString(path));
});
EM_JS(void, kestrony_page_download_replay, (), {
    if (Module.kestronyDownloadReplay) Module.kestronyDownloadReplay();
});
EM_JS(void, kestrony_page_stopped, (const char* why), {
    if (Module.kestronyStopped) Module.kestronyStopped(UTF8ToString(why));
});
EM_JS(void, kestrony_page_replay_ended, (int code), {
    if (Module.kestronyReplayEnded) Module.kestronyReplayEnded(code);
});
// clang-format on

namespace engine {
namespace {

int g_pointerDowns = 0;
Application* g_app = nullptr;
bool g_tabHidden = false;
bool g_covered = false;
std::function<void()> g_onHidden;

void UpdateHostBackground() {
    if (g_app) g_app->SetHostBackground(g_tabHidden || g_covered);
}

int CountPointerDowns(void*, SDL_Event* e) {
    if (e->type == SDL_FINGERDOWN && e->tfinger.touchId != SDL_MOUSE_TOUCHID) ++g_pointerDowns;
    if (e->type == SDL_MOUSEBUTTONDOWN && e->button.which != SDL_TOUCH_MOUSEID) ++g_pointerDowns;
    return 1;
}

}  // namespace

void WebPageHooks::Install(Application& app) {
    g_app = &app;
    UpdateHostBackground();  // the page may have covered the game before main() ran
    static bool installed = false;
    if (installed) return;
    installed = true;
    SDL_AddEventWatch(&CountPointerDowns, nullptr);
}

void WebPageHooks::SetTabHidden(bool hidden) {
    const bool hides = hidden && !g_tabHidden;
    g_tabHidden = hidden;
    UpdateHostBackground();
    if (hides && g_onHidden) g_onHidden();
}

void WebPageHooks::SetOnHidden(std::function<void()> onHidden) { g_onHidden = std::move(onHidden); }

void WebPageHooks::SetKeepAwake(bool on) { kestrony_page_keep_awake(on ? 1 : 0); }

const char* WebPageHooks::SessionReplayPath() {
    mkdir("/replays", 0755);  // the page's memory file system: nothing else is there
    return "/replays/session.kreplay";
}

void WebPageHooks::RecordingTo(const char* path) { kestrony_page_recording(path); }
void WebPageHooks::DownloadReplay() { kestrony_page_download_replay(); }
void WebPageHooks::Stopped(const char* why) { kestrony_page_stopped(why); }
void WebPageHooks::PlaybackEnded(int code) { kestrony_page_replay_ended(code); }

}  // namespace engine

extern "C" {

EMSCRIPTEN_KEEPALIVE double kestrony_frames() {
    const engine::Application* app = engine::Application::Current();
    return app ? static_cast<double>(app->frames()) : 0.0;
}

EMSCRIPTEN_KEEPALIVE int kestrony_paused() {
    const engine::Application* app = engine::Application::Current();
    return app && app->paused() ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE int kestrony_pointer_downs() { return engine::g_pointerDowns; }

EMSCRIPTEN_KEEPALIVE const char* kestrony_stage() {
    engine::Application* app = engine::Application::Current();
    return app ? app->world().activeStage().c_str() : "";
}

EMSCRIPTEN_KEEPALIVE void kestrony_set_covered(int covered) {
    engine::g_covered = covered != 0;
    engine::UpdateHostBackground();
}

EMSCRIPTEN_KEEPALIVE void kestrony_page_left(int left) {
    engine::WebPageHooks::SetTabHidden(left != 0);
}

EMSCRIPTEN_KEEPALIVE int kestrony_has_stage(const char* name) {
    return name && engine::World::HasStage(name) ? 1 : 0;
}

}  // extern "C"
#endif
