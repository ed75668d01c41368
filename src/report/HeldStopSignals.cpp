#include "report/HeldStopSignals.h"

#ifndef __EMSCRIPTEN__

#include <signal.h>

#include <initializer_list>

namespace {

sigset_t StopSet() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGHUP);
    return set;
}

// The mask before the first holder; holders do not nest.
sigset_t g_before;

}  // namespace

HeldStopSignals::HeldStopSignals() {
    const sigset_t stop = StopSet();
    sigprocmask(SIG_BLOCK, &stop, &g_before);
}

HeldStopSignals::~HeldStopSignals() { sigprocmask(SIG_SETMASK, &g_before, nullptr); }

int HeldStopSignals::Take() {
    int first = 0;
    for (;;) {
        sigset_t pending;
        sigemptyset(&pending);
        sigpending(&pending);
        int number = 0;
        for (const int s : {SIGINT, SIGTERM, SIGHUP})
            if (sigismember(&pending, s)) number = s;
        if (number == 0) return first;
        // Held, so sigwait returns at once and the signal is gone.
        sigset_t one;
        sigemptyset(&one);
        sigaddset(&one, number);
        int taken = 0;
        sigwait(&one, &taken);
        if (first == 0) first = taken;
    }
}

#else

HeldStopSignals::HeldStopSignals() = default;
HeldStopSignals::~HeldStopSignals() = default;
int HeldStopSignals::Take() { return 0; }

#endif
