#pragma once
#include "engine/render/Image.h"
#include "engine/render/Letterbox.h"
#include "engine/render/RenderFrame.h"

namespace engine {

// What the platform told the application during one poll.
struct PlatformEvents {
    bool quit = false;          // the window was closed (or the system asks the app to end)
    bool inBackground = false;  // focus lost or minimised: the game stops until it returns
    bool exposed = false;       // the window needs its last frame shown again
};

// The platform under the engine: shows frames, turns device events into Input, tells the
// application when it goes to the background or must quit. SdlBackend is the window;
// OffscreenBackend draws into memory (screenshots); NullBackend has neither (headless, tests).
class Backend : public RenderTarget {
  public:
    virtual const char* name() const = 0;
    // Feeds this frame's device events to Input and reports the notifications.
    virtual void PollEvents(PlatformEvents& events) = 0;
    // Sleeps until an event arrives or `seconds` pass (used while in the background).
    virtual void WaitEvents(double seconds);
    // Seconds on a monotonic clock.
    virtual double Now() const;
    // The last frame drawn, RGBA rows top to bottom; false when this backend keeps none.
    virtual bool ReadPixels(Image& out);
    // The shapes the game's screen may take (see Letterbox), so that device positions are
    // reported in screen pixels.
    virtual void SetAspectRange(Letterbox::Range) {}
    virtual void SetKeepScreenOn(bool) {}
    // Asks for an output of `size` pixels: a replay's recorded screen. Headless backends take
    // it as it is; a window asks the system, which may give another size.
    virtual void SetOutputSize(SizeInt) {}
    // The window's title (a replay's progress); nothing where there is no window.
    virtual void SetTitle(const char*) {}
    // The picture the desktop shows for the window (title bar, task switcher); kept by the
    // platform, so `icon` may go once this returns. Nothing where there is no window.
    virtual void SetWindowIcon(const Image& icon) { (void)icon; }
    virtual bool OpenURL(const char* url);
};

}  // namespace engine
