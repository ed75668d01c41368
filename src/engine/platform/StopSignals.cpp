#include "engine/platform/StopSignals.h"

#include <csignal>

#ifndef __EMSCRIPTEN__
#include <signal.h>
#endif

namespace engine {
namespace {

// Written by the handler, read by the main loop: the only thing a handler may safely touch.
volatile std::sig_atomic_t g_received = 0;

#ifndef __EMSCRIPTEN__
// Ctrl-C, a polite kill, and the terminal going away.
constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};
constexpr int kSignalCount = sizeof kSignals / sizeof kSignals[0];
struct sigaction g_previous[kSignalCount];
bool g_installed = false;

void OnStopSignal(int signal) { g_received = signal; }
#endif

}  // namespace

void StopSignals::Install() {
    g_received = 0;
#ifndef __EMSCRIPTEN__
    if (g_installed) return;
    struct sigaction action {};
    action.sa_handler = &OnStopSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND;  // a second signal is not caught
    for (int i = 0; i < kSignalCount; ++i) {
        sigaction(kSignals[i], nullptr, &g_previous[i]);
        // A signal ignored from the start stays ignored (a background job of a shell is immune
        // to the terminal's Ctrl-C).
        if (g_previous[i].sa_handler != SIG_IGN) sigaction(kSignals[i], &action, nullptr);
    }
    g_installed = true;
#endif
}

void StopSignals::Uninstall() {
#ifndef __EMSCRIPTEN__
    if (!g_installed) return;
    for (int i = 0; i < kSignalCount; ++i) sigaction(kSignals[i], &g_previous[i], nullptr);
    g_installed = false;
#endif
}

int StopSignals::Received() { return g_received; }

}  // namespace engine
