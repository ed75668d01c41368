#pragma once

namespace engine {

// SIGINT, SIGTERM and SIGHUP as a request to stop, for windows and runs without one alike
// (replacing SDL's own handlers of the first two). The handler only records the signal; the main
// loop notices it and ends through the ordinary quit notification, so the game saves as it does on
// closing. The first signal restores the default action, so a second one ends a run whose saving
// hangs. Nothing happens on the web, which has no such signals.
class StopSignals {
  public:
    // Installs the handlers and forgets any signal seen before; Uninstall() puts back the
    // previous handlers.
    static void Install();
    static void Uninstall();
    // The signal received since Install(), or 0.
    static int Received();
};

}  // namespace engine
