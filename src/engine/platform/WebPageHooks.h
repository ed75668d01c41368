#pragma once

namespace engine {

// Read-only views of the running application for the page's scripts (end-to-end tests,
// debugging from the browser console), as Module._kestrony_*():
//   _kestrony_frames()          frames run so far
//   _kestrony_paused()          1 while in the background
//   _kestrony_pointer_downs()   touches and mouse presses that reached the window
//   _kestrony_stage()           the active stage's name (UTF8ToString it)
//   _kestrony_has_stage(name)   1 when a stage of that name is registered
// They cost nothing per frame. Only the WebAssembly build has them.
class WebPageHooks {
  public:
    static void Install();
};

}  // namespace engine
