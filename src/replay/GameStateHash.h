#pragma once
#include <cstdint>

namespace engine {
class World;
}

// The game's state as one number, for replays to check against: the engine's view (random
// generator, clock, every active object's place) and what only the game knows (every ball's
// hit points and the player record as it would be saved).
class GameStateHash {
  public:
    static uint64_t Of(const engine::World& world);
};
