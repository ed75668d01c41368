#pragma once

namespace engine {

// Xlib ends the program with exit() from inside event polling when the connection to the X
// server breaks (the window killed from outside with xkill, the server gone): no quit event,
// no save, and static destructors running while the window and its sound still stand. This
// puts a handler of the program's own in Xlib's place (through the libX11 that SDL loaded;
// nothing is linked), so that the program can end as it would on a closed window. The handler
// runs on the main thread inside the polling call; it must not return (Xlib would exit) nor
// touch the display. Only a Linux desktop build on SDL's x11 driver has one; elsewhere Watch is
// false and nothing changes.
class LostDisplayWatch {
  public:
    using Handler = void (*)();
    // True when `onLost` will run instead of Xlib's ending.
    static bool Watch(const char* videoDriver, Handler onLost);
};

}  // namespace engine
