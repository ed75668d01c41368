#pragma once

namespace engine {

// Read-only views of the running application for the page's scripts (end-to-end tests,
// debugging from the browser console), as Module._kestrony_*():
//   _kestrony_frames()          frames run so far
//   _kestrony_paused()          1 while in the background
//   _kestrony_pointer_downs()   touches and mouse presses that reached the window
//   _kestrony_stage()           the active stage's name (UTF8ToString it)
//   _kestrony_has_stage(name)   1 when a stage of that name is registered
//   _kestrony_set_covered(on)   the page covers the game (its "turn your phone" card): it
//                               pauses as in a hidden tab until uncovered
// They cost nothing per frame. Only the WebAssembly build has them.
class Application;

class WebPageHooks {
  public:
    static void Install(Application& app);
    // The tab's visibility; with the page's cover it decides whether the game runs.
    static void SetTabHidden(bool hidden);
    // Tells the page whether to hold a screen wake lock (Module.kestronyKeepAwake(on)).
    static void SetKeepAwake(bool on);
};

}  // namespace engine
