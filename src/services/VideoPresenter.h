#pragma once
#include <functional>

// Plays a network's video to the player and says, when it ends, whether it was watched to the
// end. The local networks show their videos through it (the video card, or an instant stand-in).
using VideoEnded = std::function<void(bool watchedToEnd)>;
using VideoPresenter = std::function<void(VideoEnded)>;
