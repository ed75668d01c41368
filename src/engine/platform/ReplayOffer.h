#pragma once
#include <functional>

namespace engine {

// Hands the running session's replay to the player (the page downloads it), where the platform
// can. The program sets the way once the session records; the game offers it while one is set.
class ReplayOffer {
  public:
    static void Set(std::function<void()> offer);
    static bool Available();
    // Does nothing where none is set.
    static void Offer();
};

}  // namespace engine
