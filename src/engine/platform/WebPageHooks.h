#pragma once
#include <functional>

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
//   _kestrony_page_left(on)     the page is left (pagehide) or back (pageshow): as a tab
//                               hidden or shown
// They cost nothing per frame. Only the WebAssembly build has them.
class Application;

class WebPageHooks {
  public:
    static void Install(Application& app);
    // The tab's visibility; with the page's cover it decides whether the game runs.
    static void SetTabHidden(bool hidden);
    // Runs each time the tab is hidden (or the page left) after the application has gone to
    // the background for it, so after the pause's saves: perhaps the page's last moment.
    static void SetOnHidden(std::function<void()> onHidden);
    // Tells the page whether to hold a screen wake lock (Module.kestronyKeepAwake(on)).
    static void SetKeepAwake(bool on);
    // The page's in-memory file the session records into, created with its folder; the page
    // keeps a copy when the tab hides or closes (Module.kestronyRecording(path)).
    static const char* SessionReplayPath();
    static void RecordingTo(const char* path);
    // The page downloads that file (Module.kestronyDownloadReplay()).
    static void DownloadReplay();
    // The game stopped before it ran: the page shows why instead of its loading screen
    // (Module.kestronyStopped(text)).
    static void Stopped(const char* why);
    // A replay played to its end with this exit code (Module.kestronyReplayEnded(code)).
    static void PlaybackEnded(int code);
};

}  // namespace engine
