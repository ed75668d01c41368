#pragma once
#include <functional>

namespace engine {

class Application;

// The application's loop inside a browser page, where the browser owns the loop: it calls
// one Application::Step per animation frame or, with a fixed time step, from a zero-delay
// timer, so that a scripted test runs the same frames however often the page is painted.
// Hiding the tab is the pause notification at once (the browser stops animation frames
// while hidden, so waiting for the next frame would be too late to save); showing it again
// is the resume.
class WebMainLoop {
  public:
    // Hands the application to the browser and never returns: the caller's stack stays as it
    // is (objects on main()'s stack live on; the web build compiles main() without exceptions,
    // whose clean-ups would end them as the hand-over passes). The loop ends when the
    // application quits.
    [[noreturn]] static void Run(Application& app);
    // Called once when the loop ends (the application quit), where Run's caller would go on.
    static void SetOnEnd(std::function<void()> onEnd);
};

}  // namespace engine
