#include "engine/platform/LostDisplayWatch.h"

#include <cstring>

#if defined(__linux__) && !defined(__EMSCRIPTEN__) && !defined(__ANDROID__)
#define KESTRONY_WATCHES_X11 1
#include <dlfcn.h>
#endif

namespace engine {

#ifdef KESTRONY_WATCHES_X11
namespace {

// Xlib's own types, declared here so that no X11 header is needed: Display is struct _XDisplay.
struct XDisplayTag;
using XIOErrorHandler = int (*)(XDisplayTag*);
using XSetIOErrorHandlerFunction = XIOErrorHandler (*)(XIOErrorHandler);

LostDisplayWatch::Handler g_onLost = nullptr;

int OnIOError(XDisplayTag*) {
    if (g_onLost) g_onLost();
    return 0;  // not reached when the handler ends the program; Xlib exits otherwise
}

}  // namespace
#endif

bool LostDisplayWatch::Watch(const char* videoDriver, Handler onLost) {
#ifdef KESTRONY_WATCHES_X11
    if (!videoDriver || std::strcmp(videoDriver, "x11") != 0 || !onLost) return false;
    // The library SDL already loaded; a build without it has nothing to watch.
    void* x11 = ::dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
    if (!x11) return false;
    const auto set =
        reinterpret_cast<XSetIOErrorHandlerFunction>(::dlsym(x11, "XSetIOErrorHandler"));
    ::dlclose(x11);  // SDL keeps it loaded
    if (!set) return false;
    g_onLost = onLost;
    set(&OnIOError);
    return true;
#else
    (void)videoDriver;
    (void)onLost;
    return false;
#endif
}

}  // namespace engine
