#pragma once

namespace engine {

// Display policy asked of the platform.
struct Screen {
    static constexpr int kNeverSleep = -1;
    static constexpr int kSystemSetting = -2;
    static inline int sleepTimeout = kSystemSetting;
    // The game's screen in pixels: the letterboxed viewport inside the window (set by the
    // render system). Input positions and Camera::ScreenToWorldPoint use the same pixels.
    static inline int width = 720;
    static inline int height = 1280;
};

}  // namespace engine
