#include "engine/platform/WebMainLoop.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#include <emscripten/html5.h>

#include <utility>

#include "engine/platform/Application.h"
#include "engine/platform/WebPageHooks.h"
#include "engine/util/Log.h"

namespace engine {
namespace {

std::function<void()> g_onEnd;

void Tick(void* data) {
    if (!static_cast<Application*>(data)->Step()) {
        emscripten_cancel_main_loop();
        Log::Info("the application has quit");
        if (g_onEnd) std::exchange(g_onEnd, nullptr)();
    }
}

EM_BOOL OnVisibilityChange(int, const EmscriptenVisibilityChangeEvent* event, void*) {
    WebPageHooks::SetTabHidden(event->hidden != 0);
    return EM_FALSE;  // SDL sees the change too
}

}  // namespace

void WebMainLoop::SetOnEnd(std::function<void()> onEnd) { g_onEnd = std::move(onEnd); }

void WebMainLoop::Run(Application& app) {
    WebPageHooks::Install(app);
    emscripten_set_visibilitychange_callback(&app, EM_FALSE, &OnVisibilityChange);
    EmscriptenVisibilityChangeEvent now{};
    if (emscripten_get_visibility_status(&now) == EMSCRIPTEN_RESULT_SUCCESS && now.hidden)
        WebPageHooks::SetTabHidden(true);  // opened in a background tab
    emscripten_set_main_loop_arg(&Tick, &app, 0, EM_FALSE);
    if (app.options().fixedTimestep) emscripten_set_main_loop_timing(EM_TIMING_SETTIMEOUT, 0);
    emscripten_exit_with_live_runtime();
}

}  // namespace engine
#endif
